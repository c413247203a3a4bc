// The reminders list and the check at start: due reminders, one warning
// for overdue credits and debts, one for loans not given back.
#include "CreditFixture.h"

#include "credit/Reminders.h"
#include "credit/ShowInfo.h"

namespace velmora::test {
namespace {

class ShowInfoTest : public CreditFixture {
protected:
    // Works on the same book and fake UI, so add() and showThisMonth() change the rows of
    // book.tbShow that start() then reads.
    Reminders reminders{book, ui};
    Table& show = book.tbShow;
    // Counts the calls of the callback given to ShowInfoRun. The tests expect one call only when
    // an overdue credit or loan raised a warning.
    int pageShown = 0;

    void setToday(QDate d) { book.setNow(QDateTime(d, QTime(9, 0))); }
    // add() makes a row with default values and leaves it current, so the edit below fills in the
    // new reminder.
    void addReminder(const char* message, int day) {
        reminders.add();
        show.edit();
        show.field(u"Message").setText(QString::fromUtf8(message));
        show.field(u"DayOfMonth").setInt(day);
        show.post();
    }
    // Clears earlier questions and runs the start check with the given switch. It then demands
    // that every question carried the reminder caption and returns the shown texts in order.
    QStringList start(bool allowed = true) {
        ui.asked.clear();
        ShowInfoRun(book, ui, allowed, [this] { ++pageShown; });
        for (const auto& q : ui.asked)
            EXPECT_EQ(q.caption, QStringLiteral("Напоминание"));
        return ui.messages();
    }
    // The next code is the row count plus one, which keeps codes unique. The credit belongs to
    // user 1, the given date goes into DateStart, and repaid sets Disabled.
    void addCreditDue(const char* name, QDate next, bool repaid = false) {
        addRow(book.tbCredit, {{"Code", book.tbCredit.totalRecordCount() + 1},
                               {"Name", name},
                               {"UserPoint", 1},
                               {"IsCredit", true},
                               {"DateStart", next},
                               {"MonthCount", 3},
                               {"Disabled", repaid}});
    }
    // A loan owed to user 1 with return date due, or none when due is null.
    void addLoanDue(QDate due) {
        addRow(book.tbIC, {{"Code", book.tbIC.totalRecordCount() + 1},
                           {"UserPoint", 1},
                           {"Name", "Петров"},
                           {"Date2", due},
                           {"Sum", "100"}});
    }
};

// A new reminder is active and unseen, with LastMonth -1 and day 1.
TEST_F(ShowInfoTest, NewReminderDefaultsAndTheActiveColumn) {
    reminders.add();
    ASSERT_EQ(show.totalRecordCount(), 1);
    EXPECT_EQ(show.field(u"Code").asInt(), 1);
    EXPECT_TRUE(show.field(u"Active").asBool());
    EXPECT_FALSE(show.field(u"Seen").asBool());
    EXPECT_EQ(show.field(u"LastMonth").asInt(), -1);
    EXPECT_EQ(show.field(u"DayOfMonth").asInt(), 1);
    EXPECT_EQ(show.field(u"Active").displayText(), QStringLiteral("Да"));

    struct Case {
        const char* typed;
        bool active;
    } cases[] = {{"Нет", false}, {"что-то", false}, {"Да", true}, {"", true}, {"нет", false}};
    // Only the text shown for true, or an empty text, sets Active; any other typed text clears it.
    for (const Case& c : cases) {
        show.edit();
        show.field(u"Active").setDisplayText(QString::fromUtf8(c.typed));
        show.post();
        EXPECT_EQ(show.field(u"Active").asBool(), c.active) << c.typed;
    }
    show.edit();
    show.field(u"Active").clear();
    show.post();
    // A cleared Active reads as false and is shown with the false text.
    EXPECT_EQ(show.field(u"Active").displayText(), QStringLiteral("Нет"));
}

// A day-0 reminder is due on any day, and a reminder is due once today's day reaches its day. Once
// shown, a reminder waits for another month. On 2012-03-09 only day 0 shows, and on 03-10 only day
// 10, because day 0 was already shown in March. In April, day 31 is never reached. In 2013-05
// nothing shows, because LastMonth still holds 5 from 2012.
TEST_F(ShowInfoTest, ReminderDayRules) {
    addReminder("Заплатить за квартиру", 10);
    addReminder("Тридцать первое", 31);
    addReminder("Нулевой", 0);
    struct Start {
        QDate today;
        QStringList shown;
    } starts[] = {
        {QDate(2012, 3, 9), {"Нулевой"}},
        {QDate(2012, 3, 10), {"Заплатить за квартиру"}},
        {QDate(2012, 3, 25), {}},                         // second start the same month
        {QDate(2012, 4, 30), {"Заплатить за квартиру", "Нулевой"}}, // April has no 31st
        {QDate(2012, 5, 31), {"Заплатить за квартиру", "Тридцать первое", "Нулевой"}},
        {QDate(2013, 5, 31), {}}, // May again a year later: the month number is all it keeps
    };
    for (const Start& s : starts) {
        setToday(s.today);
        EXPECT_EQ(start(), s.shown) << s.today.toString(Qt::ISODate).toStdString();
    }
    // None of these starts found an overdue credit or loan, so the callback never ran.
    EXPECT_EQ(pageShown, 0);
}

// On 2012-03-12 the active day-10 reminder shows once. The second reminder is switched off and is
// not shown.
TEST_F(ShowInfoTest, ShowAgainThisMonthAndInactiveOnes) {
    setToday(QDate(2012, 3, 12));
    addReminder("Счетчики", 10);
    addReminder("Выключено", 1);
    show.edit();
    show.field(u"Active").setBool(false);
    show.post();
    EXPECT_EQ(start(), QStringList{QStringLiteral("Счетчики")});
    EXPECT_TRUE(start().isEmpty());

    show.first();
    // showThisMonth sets LastMonth back to -1, so the same month's next start shows the reminder
    // again.
    reminders.showThisMonth();
    EXPECT_EQ(show.field(u"LastMonth").asInt(), -1);
    EXPECT_EQ(start(), QStringList{QStringLiteral("Счетчики")});
    // The item also switches an inactive reminder back on.
    show.last();
    reminders.showThisMonth();
    EXPECT_EQ(start(), QStringList{QStringLiteral("Выключено")});
    EXPECT_EQ(show.filter(), QString()); // the list's own filter is back
    EXPECT_FALSE(show.filtered());
}

// Today is 2012-03-15. Two credits are overdue but give one warning. One of the two loans is
// overdue, and with the 2012-01-10 loan they give one loan warning. The callback runs once.
TEST_F(ShowInfoTest, TwoOverdueCreditsAndAnOverdueLoanGiveTwoWarnings) {
    addCreditDue("В срок", QDate(2012, 3, 15));
    addCreditDue("Первый просроченный", QDate(2012, 3, 1));
    addCreditDue("Второй просроченный", QDate(2012, 2, 1));
    addLoanDue(QDate(2012, 3, 10));
    addLoanDue(QDate(2012, 1, 10));
    credits.setAllCredit(false); // the list's own filter survives the check
    EXPECT_EQ(start(), (QStringList{QStringLiteral("Вы просрочили выплату по кредиту/долгу!"),
                                    QStringLiteral("Вам не вернули долг!")}));
    EXPECT_EQ(pageShown, 1);
    // After the check the credit table keeps the filter from setAllCredit(false) and stands on the
    // first overdue credit. The loans table stands on its last record.
    EXPECT_EQ(book.tbCredit.filter(), QStringLiteral("UserPoint=1"));
    EXPECT_EQ(book.tbCredit.field(u"Name").asText(), QStringLiteral("Первый просроченный"));
    EXPECT_TRUE(book.tbCrList.filtered());
    EXPECT_EQ(book.tbIC.recNo(), book.tbIC.recordCount());
}

// A disabled credit is skipped however old its date. A credit or loan due today is not overdue,
// and neither is a loan with no date.
TEST_F(ShowInfoTest, NothingDueRaisesNothing) {
    addCreditDue("Погашен давно", QDate(2011, 1, 1), true);
    addCreditDue("Сегодня", QDate(2012, 3, 15));
    addLoanDue(QDate(2012, 3, 15));
    addLoanDue(QDate()); // no return date: not counted as overdue
    EXPECT_TRUE(start().isEmpty());
    EXPECT_EQ(pageShown, 0);
}

// With the check switched off, nothing is shown and the callback does not run. The reminder's
// LastMonth stays -1, so a later allowed start still shows it.
TEST_F(ShowInfoTest, SwitchedOffChangesNothing) {
    addReminder("Счетчики", 1);
    addCreditDue("Просрочен", QDate(2012, 1, 1));
    addLoanDue(QDate(2012, 1, 1));
    EXPECT_TRUE(start(false).isEmpty());
    EXPECT_EQ(pageShown, 0);
    show.first();
    EXPECT_EQ(show.field(u"LastMonth").asInt(), -1);
}

} // namespace
} // namespace velmora::test
