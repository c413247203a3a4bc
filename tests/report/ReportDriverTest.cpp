/*
 * Tests the report driver on the shared report fixture, with scripted dialogs and a fake UI
 * standing in for the user. A snapshot of the filter, filter flag, order and current record of the
 * tables that pages use shows that every build, cancel or failure puts them back. Further tests
 * cover clearing the old output when nothing is built, the progress and page hooks, the report
 * flag, reading the currency on each build, finding the jump code, choosing a report, and saving
 * the text.
 */
#include "ReportFixture.h"

#include "book/TextFile.h"
#include "report/ReportCatalog.h"

#include <QFile>

namespace velmora::test {
namespace {

// What a page shows of a table: its filter, flag, order and current record.
struct TableState {
    QString filter;
    bool filtered;
    QString index;
    std::optional<size_t> row;
    bool operator==(const TableState&) const = default;
};

// The index field names and the index name are joined with '|', so a change to either one makes
// two states differ.
TableState stateOf(const Table& t) {
    const Table::ViewState v = t.saveView();
    return {v.filter, v.filtered, v.indexFieldNames + QLatin1Char('|') + v.indexName,
            t.currentRow()};
}

// Lets gtest print a state when a comparison fails; a missing current record prints as row -1.
std::ostream& operator<<(std::ostream& os, const TableState& s) {
    return os << '"' << s.filter.toStdString() << "\" " << (s.filtered ? "on" : "off") << ' '
              << s.index.toStdString() << " row " << (s.row ? int(*s.row) : -1);
}

// Order, filter and flag are applied before the record is located, and the assertion stops the
// helper if the given code cannot be found.
void setState(Table& t, const QString& filter, bool on, const QString& index, int code) {
    t.setIndexFieldNames(index);
    t.setFilter(filter);
    t.setFiltered(on);
    ASSERT_TRUE(t.locateInt(u"Code", code)) << t.name().toStdString();
}

class ReportDriverTest : public ReportTest {
protected:
    // Pages in the middle of their own work: filtered, ordered, on a record.
    void pagesInUse() {
        setState(book.tbRash, QStringLiteral("UserPoint=2"), true, QStringLiteral("Summ"), 6);
        setState(book.tbInList, QStringLiteral("UserPoint=1"), false, QString(), 5);
        setState(book.tbCounts, QStringLiteral("User=1"), true, QStringLiteral("Name"), 2);
        setState(book.tbCredit, QStringLiteral("disabled=true"), false, QStringLiteral("Code"), 3);
        setState(book.tbIC, QStringLiteral("UserPoint=2"), true, QStringLiteral("Code"), 4);
        setState(book.tbCrList, QStringLiteral("CreditPoint=3"), true, QString(), 2);
        setState(book.tbUnCat, QStringLiteral("Cat=2"), true, QStringLiteral("Name"), 4);
        setState(book.tbCat, QStringLiteral("Code=1"), false, QStringLiteral("code"), 2);
    }
    // tbInData and tbUsers are not set up by pagesInUse but are still watched, so a report must
    // not leave them changed either.
    std::vector<Table*> watched() {
        return {&book.tbRash,   &book.tbInList, &book.tbCounts, &book.tbCredit, &book.tbIC,
                &book.tbCrList, &book.tbUnCat,  &book.tbCat,    &book.tbInData, &book.tbUsers};
    }
    std::vector<TableState> snapshot() {
        std::vector<TableState> s;
        for (Table* t : watched())
            s.push_back(stateOf(*t));
        return s;
    }
    bool build(const QString& name) {
        driver.reportName = name;
        // The result says whether a report was built.
        return driver.bGetReportClick();
    }
};

// Every report, built, cancelled or failed, leaves every page's table as it
// found it, and no report flag behind.
TEST_F(ReportDriverTest, TablesComeBackAfterEveryReport) {
    struct Case {
        QString name;
        bool allUsers;
        std::optional<ScriptedReportDialogs::Month> month;
        std::optional<QString> year;
        bool built;
    };
    // Every report name runs for all users and for one user, with a month and a year ready in case
    // it asks.
    std::vector<Case> cases;
    for (const QString& name : reportNames())
        for (bool all : {true, false})
            cases.push_back(
                {name, all, ScriptedReportDialogs::Month{3, 2021}, QStringLiteral("2021"), true});
    const auto& n = reportNames();
    cases.push_back({n[2], true, std::nullopt, std::nullopt, false});            // picker cancelled
    cases.push_back({n[16], false, std::nullopt, std::nullopt, false});          // picker cancelled
    cases.push_back({n[5], true, std::nullopt, std::nullopt, false});            // year cancelled
    cases.push_back({n[10], false, std::nullopt, QStringLiteral("abc"), false}); // no year
    // A year text carrying extra filter words is refused, and nothing is built.
    cases.push_back({n[5], true, std::nullopt, QStringLiteral("2021 and Month=3"), false});
    // A bare "Расходы" is not a full report name.
    cases.push_back({QStringLiteral("Расходы"), true, std::nullopt, std::nullopt, false});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + (c.allUsers ? " all" : " one"));
        pagesInUse();
        const auto before = snapshot();
        // A null month or year scripts a cancelled dialog.
        dialogs.months = {c.month};
        ui.inputs = {c.year};
        driver.allUsers = c.allUsers;
        EXPECT_EQ(build(c.name), c.built);
        const auto after = snapshot();
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i], before[i]) << watched()[i]->name().toStdString();
        EXPECT_FALSE(book.reportRunning);
        for (Table* t : watched())
            EXPECT_FALSE(t->controlsDisabled()) << t->name().toStdString();
    }
}

// Each case starts with leftover output, so the checks show that a build which does not happen
// still clears the lines, the chart points and the chart title.
TEST_F(ReportDriverTest, CancelledOrUnusableQuestionsBuildNothing) {
    struct Case {
        QString name;
        std::optional<ScriptedReportDialogs::Month> month;
        std::optional<QString> year;
    };
    const auto& n = reportNames();
    const std::vector<Case> cases = {
        {n[2], std::nullopt, std::nullopt},
        {n[8], std::nullopt, std::nullopt},
        {n[16], std::nullopt, std::nullopt},
        {n[5], std::nullopt, std::nullopt},
        {n[10], std::nullopt, QStringLiteral("")},
        {n[10], std::nullopt, QStringLiteral("двадцать")},
        {QStringLiteral("Нет такого отчета"), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        driver.output.lines = {QStringLiteral("прежний отчет")};
        driver.output.chart.points = {{1, QStringLiteral("старая точка"), std::nullopt}};
        dialogs.months = {c.month};
        ui.inputs = {c.year};
        build(c.name);
        EXPECT_TRUE(driver.output.lines.isEmpty());
        EXPECT_TRUE(driver.output.chart.points.empty());
        EXPECT_TRUE(driver.output.chart.title.isEmpty());
    }
}

TEST_F(ReportDriverTest, YearReportsAskForTheYearAndDrawBars) {
    bool chartPage = false;
    std::vector<bool> panel;
    std::vector<int> positions;
    driver.showChartPage = [&] { chartPage = true; };
    driver.showProgress = [&](bool on) { panel.push_back(on); };
    driver.progress = [&](int p) { positions.push_back(p); };
    ui.inputs = {QStringLiteral("2021")};
    driver.allUsers = true;
    // A year report asks through the input dialog, not the month picker.
    ASSERT_TRUE(build(QStringLiteral("Доходы за год по месяцам")));

    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].kind, QStringLiteral("input"));
    EXPECT_EQ(ui.asked[0].caption, QStringLiteral("За какой год?"));
    EXPECT_EQ(ui.asked[0].text, QStringLiteral("Год:"));
    EXPECT_TRUE(chartPage);
    // The progress panel is shown once and hidden once. The positions never fall and end at 100.
    EXPECT_EQ(panel, (std::vector<bool>{true, false}));
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.back(), 100);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(driver.output.chart.series, ReportChart::Series::Bar);
    // The year report gives 12 bars, one per month.
    EXPECT_EQ(driver.output.chart.points.size(), 12u);
    EXPECT_TRUE(driver.output.lines.contains(QStringLiteral("Отчетный год: 2021")));

    // The next report is a pie again.
    ASSERT_TRUE(build(QStringLiteral("Остаток на счетах пользователя")));
    EXPECT_EQ(driver.output.chart.series, ReportChart::Series::Pie);
}

TEST_F(ReportDriverTest, IntervalReportsShowTheirProgressAndTheCreditSummaryItsText) {
    std::vector<bool> panel;
    std::vector<int> positions;
    bool textPage = false;
    driver.showProgress = [&](bool on) { panel.push_back(on); };
    driver.progress = [&](int p) { positions.push_back(p); };
    driver.showTextPage = [&] { textPage = true; };
    // Each of these four reports shows and hides the progress panel; none of them switches to the
    // text page.
    for (int i : {3, 4, 9, 11}) {
        SCOPED_TRACE(reportNames()[i].toStdString());
        panel.clear();
        positions.clear();
        ASSERT_TRUE(build(reportNames()[i]));
        EXPECT_EQ(panel, (std::vector<bool>{true, false}));
        ASSERT_FALSE(positions.empty());
        EXPECT_EQ(positions.back(), 100);
    }
    EXPECT_FALSE(textPage);
    panel.clear();
    ASSERT_TRUE(build(QStringLiteral("Кредит - сводный отчет")));
    EXPECT_TRUE(textPage);
    // The credit summary switches to the text page without using the progress panel.
    EXPECT_TRUE(panel.empty());
}

TEST_F(ReportDriverTest, ReportFlagIsSetWhileTheReportAsks) {
    std::optional<bool> during;
    // The hook reads the flag while the month picker is open.
    dialogs.whilePicking = [&] { during = book.reportRunning; };
    dialogs.months = {ScriptedReportDialogs::Month{2, 2021}};
    ASSERT_TRUE(build(QStringLiteral("Расходы за указанный месяц (выбор)")));
    EXPECT_EQ(during, std::optional<bool>(true));
    EXPECT_FALSE(book.reportRunning);
    EXPECT_EQ(dialogs.monthRuns, 1);
}

TEST_F(ReportDriverTest, BaseCurrencyIsReadAtEveryBuild) {
    QString currency = QStringLiteral("EUR");
    // The hook is read again on each build, so changing the returned value between builds changes
    // the label on the total line.
    driver.baseCurrency = [&] { return currency; };
    driver.allUsers = true;
    ASSERT_TRUE(build(QStringLiteral("Расходы за текущий месяц")));
    EXPECT_EQ(driver.output.lines.last(), QStringLiteral("ИТОГО: 875,00 EUR."));
    currency = QStringLiteral("руб");
    ASSERT_TRUE(build(QStringLiteral("Расходы за текущий месяц")));
    EXPECT_EQ(driver.output.lines.last(), QStringLiteral("ИТОГО: 875,00 руб."));
}

// The newest entry by code dated before the day before the start; a
// user's entries only when a user is given.
TEST_F(ReportDriverTest, JumpCodeFindsTheNewestEntryBeforeTheInterval) {
    struct Case {
        int user;
        QDate from;
        int code;
    };
    // The week before 05.12 gives -1 when no entry qualifies; the other cases are explained by the
    // remarks beside them.
    const std::vector<Case> cases = {
        {0, QDate(2021, 3, 16), 15}, // by code, not by date: the last entry is older
        {1, QDate(2021, 3, 16), 8},  // 15.03 is the day before: still walked past
        {2, QDate(2021, 1, 1), 2},
        {0, QDate(2020, 12, 6), -1}, // every entry is on or after 05.12
        {3, QDate(2021, 3, 4), -1},
        {3, QDate(2021, 3, 5), 15},
    };
    // The page's filter, order and current record on tbRash are set so that each lookup can be
    // shown to leave them unchanged.
    setState(book.tbRash, QStringLiteral("Year=2021"), true, QStringLiteral("Date"), 9);
    const TableState before = stateOf(book.tbRash);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(driver.GetJampCode(c.user, c.from), c.code);
        EXPECT_EQ(stateOf(book.tbRash), before);
    }
}

TEST_F(ReportDriverTest, ChosenReportReplacesTheNameWithoutBuilding) {
    driver.reportName = QStringLiteral("Расходы за текущий месяц");
    driver.output.lines = {QStringLiteral("прежний отчет")};
    // The second scripted choice is an empty string, which acts as a cancel.
    dialogs.choices = {QStringLiteral("Доход минус расход"), QString()};
    EXPECT_TRUE(driver.chooseReport());
    EXPECT_EQ(driver.reportName, QStringLiteral("Доход минус расход"));
    EXPECT_FALSE(driver.chooseReport());
    EXPECT_EQ(driver.reportName, QStringLiteral("Доход минус расход"));
    // Choosing only renames the report: the old output stays, and no month picker runs.
    EXPECT_EQ(driver.output.lines, QStringList{QStringLiteral("прежний отчет")});
    EXPECT_EQ(dialogs.monthRuns, 0);
}

TEST_F(ReportDriverTest, TextIsSavedWithCrLfInTheSystemCodePage) {
    driver.allUsers = true;
    ASSERT_TRUE(build(QStringLiteral("Расходы за текущий месяц")));
    const QString path = folder.file(QStringLiteral("rep.txt"));
    QFile old(path);
    // An older, longer file is written at the target first, so the exact comparison below shows
    // that the save replaces it completely.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older and longer contents that must not survive the save\r\n");
    old.close();

    ui.files = {path};
    ASSERT_TRUE(driver.saveText());
    const QByteArray bytes = readAll(path);
    // The saved bytes are the lines joined with CR LF, plus a closing CR LF, encoded in the system
    // code page.
    EXPECT_EQ(bytes, textfile::encode(driver.output.lines.join(QStringLiteral("\r\n")) +
                                      QStringLiteral("\r\n")));
    EXPECT_TRUE(bytes.contains("\r\n\r\n")); // the empty lines stay
    // The file starts with no UTF-8 byte order mark.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(ui.asked.back().caption, QStringLiteral("Сохранить как..."));

    // A name without extension gets ".txt".
    ui.files = {folder.file(QStringLiteral("отчет"))};
    ASSERT_TRUE(driver.saveText());
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("отчет.txt"))));

    // Cancelled: nothing written; unwritable: the user is told, the lines stay.
    ui.files = {std::nullopt, folder.file(QStringLiteral("нет/такой/папки/rep.txt"))};
    EXPECT_FALSE(driver.saveText());
    // A cancelled save shows no message.
    EXPECT_TRUE(ui.messages().isEmpty());
    const QStringList lines = driver.output.lines;
    EXPECT_FALSE(driver.saveText());
    ASSERT_EQ(ui.asked.back().kind, QStringLiteral("message"));
    EXPECT_EQ(ui.asked.back().caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(driver.output.lines, lines);

    // Clearing the text empties the report lines.
    driver.clearText();
    EXPECT_TRUE(driver.output.lines.isEmpty());
}

} // namespace
} // namespace velmora::test
