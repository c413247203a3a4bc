#pragma once

#include "store/Money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace velmora {

// Values passed between a journal (or a credit, a transfer, the mail entry)
// and an entry dialog: presets in, the user's choice out.
struct EntryExchange {
    int user = 0;
    QString userName;
    Money amount;        // returned rounded to two decimals
    int category = 0;    // expenses
    int subcategory = 0; // expenses; 0 = none
    int item = 0;        // income
    int account = 0;
    QDate date;
    QString note;
    bool confirmed = false;
    bool editMode = false; // the dialog edits a record rather than adding one

    // Credit payments preset the amount, the user (who then cannot be
    // changed) and the date; the amount text is cleared after every opening
    // for an add. The note is preset for income only.
    struct CreditPreset {
        QString amountText;
        int user = 0;
        QDate date;
        QString note;
    };
    std::optional<CreditPreset> credit;
    // What the credit payment stores: the chosen codes, -1 when cancelled.
    int creditCategory = -1;
    int creditSubcategory = -1;

    // A mail entry presets names (matched as the beginning of a name,
    // ignoring case), the amount text, the note and the date. Cleared by
    // both "Выбор" and "Отказ".
    struct MailPreset {
        QString category; // or the income item
        QString subcategory;
        QString amountText;
        QString note;
        QDate date;
    };
    std::optional<MailPreset> mail;
};

} // namespace velmora
