#pragma once

#include "report/ReportOutput.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <functional>

namespace velmora {

class Book;

// The state that the driver and the builders share for one build.
struct ReportRun {
    ReportRun(Book& book, ReportOutput& out) : book(book), out(out) {}

    Book& book;
    ReportOutput& out;
    QString reportName;                     // the text of the report list
    bool allUsers = true;                   // "По всем пользователям"
    int userCode = 0;                       // the chosen user
    QString userName;                       // the name the user box shows
    QDate date1, date2;                     // the interval, both days included
    QString BVName = QStringLiteral("руб"); // the base currency's label
    QString reportMonth;                    // "1".."12", month reports
    QString reportYear;                     // month and year reports
    int reportStartCode = -1;
    QDateTime now;
    QLocale locale;
    // Position of the outer walk, 0..100.
    std::function<void(int percent)> progress;

    // --- Text pieces ---
    void line(const QString& text) { out.lines.append(text); }
    // A line that ends with an amount in the two-decimal form and the currency.
    void amountLine(const QString& prefix, double amount);
    QString money(double amount) const; // "1234,50 руб."
    QString two(double amount) const;   // "1234,50"
    // The header in the order given by `pieces`: H (banner and an empty
    // line), T (type), U (user), M (month), I (interval), Y (year), C
    // (created); an empty line always follows.
    void header(const char* pieces);
    QString monthTitle() const;    // "Март 2021 год."
    QString intervalTitle() const; // "14.03.2021 - 20.03.2021"
    QString userSuffix(int userCode, bool trailingBlank = true) const;
    QString userNameOf(int userCode) const;
    void addPoint(double value, const QString& label, std::optional<uint32_t> color = std::nullopt);
    void title(const QString& text) { out.chart.title.append(text); }
    // Reports the position of an outer walk; only changes reach the bar.
    void reportProgress(int64_t position, int64_t count);

private:
    int lastPercent_ = -1;
};

} // namespace velmora
