/*
 * Tests the command-line report tool. parseReportCommand turns an argument list into either a
 * ReportCommand or an error text, and the error text is printed when an assertion fails.
 * runReportCommand builds a named report from the fixture's book and yields ReportOutput only when
 * the month and year the report needs were given. The last test writes the base currency's label
 * into the settings rows and expects it on the total line.
 */
#include "ReportFixture.h"

#include "book/SettingsRows.h"
#include "report/ReportCommand.h"

namespace velmora::test {
namespace {

// Converts UTF-8 literals, which include Cyrillic report names, into a QStringList.
QStringList args(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* a : list)
        out << QString::fromUtf8(a);
    return out;
}

TEST(ReportCommandLine, ReadsEveryOption) {
    useRussianLocale();
    // The two dates use different spellings, ISO and day.month.year, and both must be read.
    const auto parsed = parseReportCommand(
        args({"report", "Расходы за интервал времени", "--user", "2", "--from", "2021-02-01",
              "--to", "15.03.2021", "--month", "4", "--year", "2020", "--folder", "/tmp/x", "--now",
              "2021-03-15T10:30:00", "--chart"}));
    ASSERT_TRUE(std::holds_alternative<ReportCommand>(parsed))
        << std::get<QString>(parsed).toStdString();
    const ReportCommand& c = std::get<ReportCommand>(parsed);
    EXPECT_EQ(c.name, QStringLiteral("Расходы за интервал времени"));
    // Giving --user selects one user, so allUsers is off.
    EXPECT_FALSE(c.allUsers);
    EXPECT_EQ(c.user, 2);
    EXPECT_EQ(c.from, QDate(2021, 2, 1));
    EXPECT_EQ(c.to, QDate(2021, 3, 15));
    EXPECT_EQ(c.month, 4);
    EXPECT_EQ(c.year, 2020);
    EXPECT_EQ(c.folder, QStringLiteral("/tmp/x"));
    EXPECT_EQ(c.now, QDateTime(QDate(2021, 3, 15), QTime(10, 30)));
    EXPECT_TRUE(c.chart);
}

TEST(ReportCommandLine, RefusesWhatItCannotRead) {
    useRussianLocale();
    // In order, the rejected lists are: nothing at all, a missing report name, a wrong verb, an
    // incomplete report name, --user without a value, a non-numeric user, month 13, a negative
    // year, day 32, a --now that is not a time, and an unknown option.
    const std::vector<QStringList> bad = {
        args({}),
        args({"report"}),
        args({"print", "Расходы за текущий месяц"}),
        args({"report", "Расходы"}),
        args({"report", "Расходы за текущий месяц", "--user"}),
        args({"report", "Расходы за текущий месяц", "--user", "Иван"}),
        args({"report", "Расходы за текущий месяц", "--month", "13"}),
        args({"report", "Расходы за текущий месяц", "--year", "-1"}),
        args({"report", "Расходы за текущий месяц", "--from", "32.01.2021"}),
        args({"report", "Расходы за текущий месяц", "--now", "вчера"}),
        args({"report", "Расходы за текущий месяц", "--verbose"}),
    };
    for (const QStringList& a : bad)
        EXPECT_TRUE(std::holds_alternative<QString>(parseReportCommand(a)))
            << a.join(QLatin1Char(' ')).toStdString();
}

class ReportCommandRun : public ReportTest {};

// Zero stands for an option that was not given. A report that asks for a month fails without both
// a month and a year, a year report needs only the year, and the current-month report needs
// neither.
TEST_F(ReportCommandRun, ReportsThatAskNeedTheirAnswers) {
    struct Case {
        const char* name;
        int month;
        int year;
        bool runs;
    };
    const Case cases[] = {
        {"Расходы за указанный месяц (выбор)", 0, 2021, false},
        {"Доход минус расход", 3, 0, false},
        {"Доходы за указанный месяц (выбор)", 3, 2021, true},
        {"Расходы за год по месяцам", 3, 0, false},
        {"Доходы за год по месяцам", 0, 2021, true},
        {"Расходы за текущий месяц", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportCommand command;
        command.name = QString::fromUtf8(c.name);
        command.month = c.month;
        command.year = c.year;
        const auto result = runReportCommand(book, command);
        ASSERT_EQ(std::holds_alternative<ReportOutput>(result), c.runs);
        if (c.runs) {
            EXPECT_FALSE(std::get<ReportOutput>(result).lines.isEmpty());
        }
    }
}

// The tool reads the base currency's label from the settings rows.
TEST_F(ReportCommandRun, UsesTheBooksCurrencyLabel) {
    // This stores грн as the eVal setting in the book's settings rows before the report is run.
    SetIniParam(book.tbSets, QStringLiteral("eVal"), -1, QStringLiteral("грн"), false, -1);
    ReportCommand command;
    command.name = QStringLiteral("Остаток на счетах пользователя");
    const auto result = runReportCommand(book, command);
    ASSERT_TRUE(std::holds_alternative<ReportOutput>(result));
    // The total is formatted with the Russian decimal comma and ends with the label plus a full
    // stop.
    EXPECT_EQ(std::get<ReportOutput>(result).lines.last(), QStringLiteral("ИТОГО: 3450,25 грн."));
}

} // namespace
} // namespace velmora::test
