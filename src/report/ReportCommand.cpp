/*
 * Turns the command-line words of a report request into a ReportCommand and builds that report on
 * a loaded book with no interaction. parseReportCommand checks the options and the report name.
 * runReportCommand checks that month and year reports got their inputs, optionally fixes the
 * clock, and drives a ReportDriver whose questions are answered by CommandAnswers from the
 * command's values. reportDump then flattens the output into text lines, adding the chart when
 * asked.
 */
#include "report/ReportCommand.h"

#include "book/Book.h"
#include "book/SettingsRows.h"
#include "book/Ui.h"
#include "book/UserChoice.h"
#include "journal/MonthPicker.h"
#include "report/ReportCatalog.h"
#include "report/ReportDialogs.h"
#include "report/ReportDriver.h"

#include <QLocale>

namespace velmora {

namespace {

// The ISO form is tried first, then the system locale's short date form; text that neither accepts
// gives an invalid date.
QDate readDate(const QString& text) {
    QDate d = QDate::fromString(text, Qt::ISODate);
    if (!d.isValid())
        d = QLocale().toDate(text, QLocale::ShortFormat);
    return d;
}

// Answers the driver's questions from the command's values.
class CommandAnswers : public Ui, public ReportDialogs {
public:
    explicit CommandAnswers(const ReportCommand& c) : c_(c) {}

    void message(const QString&, const QString&) override {}
    bool askYesNo(const QString&, const QString&) override { return false; }
    Answer askYesNoCancel(const QString&, const QString&) override { return Answer::Cancel; }
    // Every text question gets the command's year, which fits the only one the driver asks, the
    // year of a year report; with no year given it answers like a cancel, so that report builds
    // nothing.
    std::optional<QString> input(const QString&, const QString&, const QString&, bool) override {
        if (c_.year <= 0)
            return std::nullopt;
        return QString::number(c_.year);
    }
    std::optional<QString> openFile(const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override {
        return {};
    }
    std::optional<int> chooseColor(int) override { return {}; }
    void openWithSystem(const QString&) override {}
    void setBusy(bool) override {}
    std::optional<QString> askPassword(const QString&) override { return {}; }

    bool runMonthPicker(MonthPickerModel& model) override {
        // A month out of range or a missing year counts as a cancel; otherwise month 3 selects the
        // third of the picker's month names.
        if (c_.month < 1 || c_.month > 12 || c_.year <= 0)
            return false;
        model.month = MonthPickerModel::monthNames().at(c_.month - 1);
        model.year = c_.year;
        // The driver accepts the pick only if the model reports itself confirmed afterwards, so
        // the choice is made through the model rather than by returning true alone.
        model.choose();
        return true;
    }
    std::optional<QString> runReportSelect() override { return {}; }

private:
    const ReportCommand& c_;
};

} // namespace

QString reportCommandUsage() {
    return QStringLiteral(
               "usage: velmora-cli report NAME [--user CODE|--all] [--month M --year Y]\n"
               "                   [--from D --to D] [--folder DIR] [--now YYYY-MM-DDTHH:MM:SS] "
               "[--chart]\n"
               "reports:\n  ") +
           reportNames().join(QStringLiteral("\n  ")) + QLatin1Char('\n');
}

std::variant<ReportCommand, QString> parseReportCommand(const QStringList& args) {
    // The first word must be report and a name must follow; anything shorter gets the usage text
    // as the error.
    if (args.size() < 2 || args[0] != QLatin1String("report"))
        return reportCommandUsage();
    ReportCommand c;
    c.name = args[1];
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the next argument by advancing the loop index, so an option's value is never read
        // again as an option; at the end of the list it yields nothing and the option fails.
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        auto number = [&](int& out) -> bool {
            const auto v = value();
            bool ok = false;
            out = v ? v->toInt(&ok) : 0;
            return ok;
        };
        auto date = [&](QDate& out) -> bool {
            const auto v = value();
            out = v ? readDate(*v) : QDate();
            return out.isValid();
        };
        bool ok = true;
        if (a == QLatin1String("--all")) {
            c.allUsers = true;
        } else if (a == QLatin1String("--user")) {
            ok = number(c.user);
            // --user and --all override each other, so whichever of the two comes later on the
            // line wins.
            c.allUsers = false;
        } else if (a == QLatin1String("--month")) {
            ok = number(c.month) && c.month >= 1 && c.month <= 12;
        } else if (a == QLatin1String("--year")) {
            ok = number(c.year) && c.year > 0;
        } else if (a == QLatin1String("--from")) {
            ok = date(c.from);
        } else if (a == QLatin1String("--to")) {
            ok = date(c.to);
        } else if (a == QLatin1String("--folder")) {
            const auto v = value();
            ok = v.has_value();
            c.folder = v.value_or(QString());
        } else if (a == QLatin1String("--now")) {
            const auto v = value();
            const QDateTime t = v ? QDateTime::fromString(*v, Qt::ISODate) : QDateTime();
            ok = t.isValid();
            c.now = t;
        } else if (a == QLatin1String("--chart")) {
            c.chart = true;
        } else {
            return QStringLiteral("Неизвестный параметр: ") + a;
        }
        if (!ok)
            return QStringLiteral("Неверное значение параметра ") + a;
    }
    // The name is checked only after all options, so an option error is reported before an unknown
    // name.
    if (!reportKind(c.name))
        return QStringLiteral("Нет такого отчета: ") + c.name + QLatin1Char('\n') +
               reportCommandUsage();
    return c;
}

std::variant<ReportOutput, QString> runReportCommand(Book& book, const ReportCommand& c) {
    using K = ReportKind;
    const auto kind = reportKind(c.name);
    if (!kind)
        return QStringLiteral("Нет такого отчета: ") + c.name;
    const bool needsMonth = *kind == K::ExpenseChosenMonth || *kind == K::IncomeChosenMonth ||
                            *kind == K::IncomeMinusExpense;
    // Parsing keeps the month in 1..12 and the year positive, so zero here means the option was
    // not given.
    if (needsMonth && (c.month == 0 || c.year == 0))
        return QStringLiteral("Для этого отчета нужны --month и --year");
    if (isYearReport(*kind) && c.year == 0)
        return QStringLiteral("Для этого отчета нужен --year");
    // Set before the driver runs, because the build copies the book's now() into the run for the
    // current and previous month and for the creation stamp.
    if (c.now)
        book.setNow(*c.now);

    CommandAnswers answers(c);
    UserChoice users(book);
    if (!c.allUsers)
        users.choose(c.user);
    ReportDriver driver(book, answers, answers, &users);
    driver.reportName = c.name;
    driver.allUsers = c.allUsers;
    driver.date1 = c.from.isValid() ? c.from : book.today();
    driver.date2 = c.to.isValid() ? c.to : book.today();
    const IniParam currency = GetIniParam(book.tbSets, QStringLiteral("eVal"));
    // The fallback label is used when the eVal setting is missing or empty.
    const QString label =
        currency.found && !currency.PStr.isEmpty() ? currency.PStr : QStringLiteral("руб");
    book.tbSets.setFiltered(false);
    driver.baseCurrency = [label] { return label; };
    // The success flag is ignored: an empty or partial output is still returned as the result.
    driver.bGetReportClick();
    return driver.output;
}

QStringList reportDump(const ReportOutput& output, bool chart) {
    QStringList lines = output.lines;
    if (!chart)
        return lines;
    lines << QStringLiteral("== chart: ") + (output.chart.series == ReportChart::Series::Bar
                                                 ? QStringLiteral("bar")
                                                 : QStringLiteral("pie"));
    for (const QString& t : output.chart.title)
        lines << QStringLiteral("title: ") + t;
    for (const ChartPoint& p : output.chart.points) {
        QString color = QStringLiteral("auto");
        if (p.color) {
            const uint32_t v = *p.color;
            // The stored colour keeps red in its low byte, so the bytes are printed low to high to
            // give #RRGGBB; ReportGreen, stored as 0x008000, prints #008000, and ReportRed, stored
            // as 0x0000FF, prints #FF0000.
            color = QStringLiteral("#%1%2%3")
                        .arg(v & 0xFF, 2, 16, QLatin1Char('0'))
                        .arg((v >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                        .arg((v >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
                        .toUpper();
        }
        // Fifteen significant digits print the value without the default six-digit rounding.
        lines << QStringLiteral("point: ") + QString::number(p.value, 'g', 15) +
                     QStringLiteral(" | ") + p.label + QStringLiteral(" | ") + color;
    }
    return lines;
}

} // namespace velmora
