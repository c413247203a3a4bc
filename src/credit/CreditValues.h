#pragma once

#include "store/Money.h"

#include <QDate>
#include <QString>

namespace velmora {

// One obligation as the dialog shows it and hands it back: a credit paid
// monthly, or a debt that a user of the household owes somebody.
struct CreditValues {
    bool isCredit = true;
    QString name;
    Money sumStart;  // first (down) payment of a credit
    Money monthSum;  // monthly payment
    Money dolgSum;   // amount of a debt
    int monthCount = 0;
    QDate date;      // taken out / borrowed
    QDate dateStart; // next payment / return date
    bool disabled = false;
    QDate dateDolg;
    int user = 0;
};

} // namespace velmora
