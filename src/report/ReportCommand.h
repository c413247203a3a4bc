#pragma once

#include "report/ReportOutput.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace velmora {

class Book;

// A report asked for on the command line:
//   report NAME [--user CODE|--all] [--month M --year Y] [--from D --to D]
//               [--folder DIR] [--now YYYY-MM-DDTHH:MM:SS] [--chart]
// Dates are written YYYY-MM-DD or in the locale's short form. --now fixes
// the clock (current and previous month, the creation stamp) so that two
// runs can be compared; --chart adds the chart's title and points.
struct ReportCommand {
    QString name;
    bool allUsers = true;
    int user = 0;
    int month = 0;
    int year = 0;
    QDate from, to;
    QString folder;
    std::optional<QDateTime> now;
    bool chart = false;
};

// The command, or the reason it cannot be read.
std::variant<ReportCommand, QString> parseReportCommand(const QStringList& args);
QString reportCommandUsage();

// Builds the report on a loaded book with the command's inputs, asking
// nothing. Returns the output, or the reason nothing could be built (an
// unknown name, a month or year the report needs and was not given).
std::variant<ReportOutput, QString> runReportCommand(Book& book, const ReportCommand& command);

// The report as text: its lines, then with `chart` the series, the title
// lines and one line per point (value, label, colour as #RRGGBB or "auto").
QStringList reportDump(const ReportOutput& output, bool chart);

} // namespace velmora
