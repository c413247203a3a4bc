#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace velmora {

// The month picker (TfmCurMonth): a month name and a year.
class MonthPickerModel {
public:
    explicit MonthPickerModel(QDate today);

    static const QStringList& monthNames(); // "Январь" .. "Декабрь"
    // 1..12 for a month name in any case, 0 for anything else.
    static int monthNumber(const QString& name);

    QString month; // the chosen name
    int year = 0;

    void choose();
    void cancel();

    bool confirmed() const { return confirmed_; }
    // The results as the callers read them: "1".."12" and the year.
    const QString& monthText() const { return monthText_; }
    const QString& yearText() const { return yearText_; }

private:
    bool confirmed_ = false;
    QString monthText_;
    QString yearText_;
};

} // namespace velmora
