/*
 * Holds the state of a month-and-year picker. The constructor proposes a month, the caller edits
 * month and year, and choose() turns them into the numeric texts the callers read. cancel() only
 * clears the confirmation.
 */
#include "journal/MonthPicker.h"

namespace velmora {

const QStringList& MonthPickerModel::monthNames() {
    static const QStringList names = {
        QStringLiteral("Январь"),  QStringLiteral("Февраль"), QStringLiteral("Март"),
        QStringLiteral("Апрель"),  QStringLiteral("Май"),     QStringLiteral("Июнь"),
        QStringLiteral("Июль"),    QStringLiteral("Август"),  QStringLiteral("Сентябрь"),
        QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"),  QStringLiteral("Декабрь")};
    return names;
}

int MonthPickerModel::monthNumber(const QString& name) {
    static const QStringList lower = {
        QStringLiteral("январь"),  QStringLiteral("февраль"), QStringLiteral("март"),
        QStringLiteral("апрель"),  QStringLiteral("май"),     QStringLiteral("июнь"),
        QStringLiteral("июль"),    QStringLiteral("август"),  QStringLiteral("сентябрь"),
        QStringLiteral("октябрь"), QStringLiteral("ноябрь"),  QStringLiteral("декабрь")};
    // indexOf gives -1 for an unknown name, which becomes 0; "МАРТ" becomes 3.
    return int(lower.indexOf(name.toLower())) + 1;
}

// Two months back, not one: a report is usually wanted for a month that is
// fully closed; January to March all propose January.
MonthPickerModel::MonthPickerModel(QDate today) {
    const int m = today.month();
    // Today in May (m=5) gives names[2], "Март".
    month = monthNames().at(m > 2 ? m - 3 : 0);
    year = today.year();
}

void MonthPickerModel::choose() {
    confirmed_ = true;
    // A month name that does not match gives "0".
    monthText_ = QString::number(monthNumber(month));
    yearText_ = QString::number(year);
}

void MonthPickerModel::cancel() {
    // The texts from an earlier choose() stay as they were.
    confirmed_ = false;
}

} // namespace velmora
