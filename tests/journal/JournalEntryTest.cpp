// Adding, editing and deleting journal entries through the dialogs, and
// what each does to the balances.
#include "JournalFixture.h"

#include "journal/ExpenseJournal.h"
#include "journal/IncomeJournal.h"
#include "book/TextFile.h"

namespace velmora::test {
namespace {

// Drives the expense journal through scripted dialogs. At the start, account 1 holds 100, account
// 2 holds 50 and account 4 holds 200.
class ExpenseEntries : public JournalFixture {
protected:
    ExpenseJournal journal{book, ui, dialogs};
    Table& rash = book.tbRash;

    void add(int category, int account, const char* amount, const char* note = "",
             QDate date = {}) {
        // The helper script picks the given category, account, amount, note and date, and addEntry
        // then runs it.
        dialogs.expense = expense(ui, category, account, amount, note, date);
        journal.addEntry();
    }
};

TEST_F(ExpenseEntries, AddSubtractsFromTheAccountAndFillsTheRecord) {
    // Spending 10,50 from account 1 takes it from 100 to 89.5 and leaves account 2 alone. The
    // record also gets month and year taken from the date and the category name in _cat. Both
    // flags are clear again after posting.
    add(1, 1, "10,50", "хлеб и молоко", QDate(2012, 3, 10));
    EXPECT_EQ(balance(1), money("89.5"));
    EXPECT_EQ(balance(2), money("50"));
    ASSERT_EQ(rash.totalRecordCount(), 1);
    rash.last();
    EXPECT_EQ(rash.field(u"Code").asInt(), 1);
    EXPECT_EQ(rash.field(u"Summ").asMoney(), money("10.5"));
    EXPECT_EQ(rash.field(u"CatPont").asInt(), 1);
    EXPECT_EQ(rash.field(u"UnCatPoint").asInt(),
              2); // subcategories are listed by name: "Молоко" first
    EXPECT_EQ(rash.field(u"CountPoint").asInt(), 1);
    EXPECT_EQ(rash.field(u"UserPoint").asInt(), 1);
    EXPECT_EQ(rash.field(u"Info").asText(), QStringLiteral("хлеб и молоко"));
    EXPECT_EQ(rash.field(u"Date").asDate(), QDate(2012, 3, 10));
    EXPECT_EQ(rash.field(u"Month").asInt(), 3);
    EXPECT_EQ(rash.field(u"Year").asInt(), 2012);
    EXPECT_EQ(rash.field(u"_cat").asText(), QStringLiteral("Продукты"));
    EXPECT_FALSE(book.InsFlag);
    EXPECT_FALSE(book.entryEditMode);
    EXPECT_TRUE(ui.asked.empty());
}

TEST_F(ExpenseEntries, DeleteGivesTheAmountBackAndEditMovesTheDifference) {
    // Delete asks once and returns the whole amount. Edit moves only the difference: 10.5 to 12
    // takes 1.5 more (89.5 to 88), and 12 to 8 gives 4 back (88 to 92). The edit dialog receives
    // the stored amount as "10,5".
    add(1, 1, "10,50");
    ui.yesNo.push_back(true);
    journal.deleteEntry();
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].text, QStringLiteral("Удалить запись?"));
    EXPECT_EQ(ui.asked[0].caption, QStringLiteral("Удаление"));
    EXPECT_EQ(rash.totalRecordCount(), 0);
    EXPECT_EQ(balance(1), money("100"));

    add(1, 1, "10,50");
    dialogs.expense = [this](ExpenseEntryModel& m) {
        EXPECT_EQ(m.amountText, QStringLiteral("10,5"));
        m.amountText = QStringLiteral("12");
        return m.choose(ui);
    };
    journal.editEntry();
    EXPECT_EQ(balance(1), money("88"));
    EXPECT_EQ(rash.field(u"Summ").asMoney(), money("12"));
    EXPECT_EQ(rash.state(), Table::State::Browse);
    EXPECT_FALSE(book.entryEditMode);

    dialogs.expense = [this](ExpenseEntryModel& m) {
        m.amountText = QStringLiteral("8");
        return m.choose(ui);
    };
    journal.editEntry();
    EXPECT_EQ(balance(1),
              money("92")); // 100 down to 80 would give 20 back; here 12 down to 8 gives 4
}

TEST_F(ExpenseEntries, DeclinedDeleteKeepsRecordAndBalance) {
    add(1, 1, "10");
    ui.yesNo.push_back(false);
    journal.deleteEntry();
    EXPECT_EQ(rash.totalRecordCount(), 1);
    EXPECT_EQ(balance(1), money("90"));
}

TEST_F(ExpenseEntries, TypedAmountIsRoundedToCents) {
    // Amounts are rounded to cents with the half going up, so "0,004" stores 0. The balance falls
    // by the sum of the stored values, not the typed ones.
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"10,456", "10.46"}, {"10,454", "10.45"}, {"10,455", "10.46"}, {"0,004", "0"}, {"7", "7"}};
    Money spent;
    for (const Case& c : cases) {
        add(2, 2, c.typed);
        rash.last();
        EXPECT_EQ(rash.field(u"Summ").asMoney(), money(c.stored)) << c.typed;
        spent += money(c.stored);
    }
    EXPECT_EQ(balance(2), money("50") - spent);
}

TEST_F(ExpenseEntries, EditingOnlyNoteOrDateMovesNothing) {
    // Changing the note or the date, or retyping the same amount with a trailing zero, leaves the
    // balance at 89.5. Month and year follow the new date, here December 2011.
    add(1, 1, "10,50", "старое", QDate(2012, 3, 1));
    const std::vector<std::function<void(ExpenseEntryModel&)>> edits = {
        [](ExpenseEntryModel& m) { m.note = QStringLiteral("новое"); },
        [](ExpenseEntryModel& m) { m.date = QDate(2011, 12, 31); },
        [](ExpenseEntryModel& m) { m.amountText = QStringLiteral("10,500"); },
    };
    for (const auto& change : edits) {
        dialogs.expense = [this, &change](ExpenseEntryModel& m) {
            change(m);
            return m.choose(ui);
        };
        journal.editEntry();
        EXPECT_EQ(balance(1), money("89.5"));
    }
    EXPECT_EQ(rash.field(u"Info").asText(), QStringLiteral("новое"));
    EXPECT_EQ(rash.field(u"Date").asDate(), QDate(2011, 12, 31));
    EXPECT_EQ(rash.field(u"Month").asInt(), 12);
    EXPECT_EQ(rash.field(u"Year").asInt(), 2011);
}

TEST_F(ExpenseEntries, CancelledEditChangesNothing) {
    add(1, 1, "10,50", "запись");
    // A dialog that returns false discards the amount it changed. The table returns to Browse and
    // edit mode is cleared.
    dialogs.expense = [](ExpenseEntryModel& m) {
        m.amountText = QStringLiteral("99");
        return false;
    };
    journal.editEntry();
    EXPECT_EQ(balance(1), money("89.5"));
    EXPECT_EQ(rash.field(u"Summ").asMoney(), money("10.5"));
    EXPECT_EQ(rash.state(), Table::State::Browse);
    EXPECT_FALSE(book.entryEditMode);
}

TEST_F(ExpenseEntries, CancelledAddLeavesNoTraceButTheMemoryList) {
    // A cancelled add drops its placeholder row and moves no balance. The expense memory list is
    // still rewritten: the pair for category 2 and account 2 is appended after the existing pair.
    // The expense journal never creates mem.lst.
    add(1, 1, "5");
    const QByteArray memBefore = readAll(folder.base() + "memout.lst");
    dialogs.expense = [](ExpenseEntryModel& m) {
        m.categories().locateInt(u"Code", 2);
        m.accounts().locateInt(u"Code", 2);
        m.amountText = QStringLiteral("40");
        return false;
    };
    journal.addEntry();
    EXPECT_EQ(rash.totalRecordCount(), 1);
    EXPECT_EQ(balance(1), money("95"));
    EXPECT_EQ(balance(2), money("50"));
    EXPECT_FALSE(book.InsFlag);
    const auto lines = textfile::readLines(folder.base() + "memout.lst");
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (QStringList{"Продукты", "1", "Транспорт", "2"}));
    EXPECT_NE(readAll(folder.base() + "memout.lst"), memBefore);
    EXPECT_FALSE(QFile::exists(folder.base() + "mem.lst"));

    // The next add gets code 2, the code the cancelled placeholder had held.
    add(2, 2, "1"); // the cancelled placeholder's code is free again
    rash.last();
    EXPECT_EQ(rash.field(u"Code").asInt(), 2);
}

TEST_F(ExpenseEntries, NewCodeIsLargestPlusOneEvenWhenFilteredOut) {
    // A new code is the largest code in the whole table plus one. With code 2 hidden by the user
    // filter, the next code is therefore 3. The filter stays on, the new row is visible and
    // current, and account 4 falls by 2 to 198.
    add(1, 1, "1"); // user 1
    journal.chosenUser = 2;
    add(1, 4, "2"); // user 2, code 2
    journal.chosenUser = 1;
    journal.setAllUsers(false); // UserPoint=1: code 2 is hidden
    EXPECT_EQ(rash.recordCount(), 1);
    add(2, 1, "3");
    EXPECT_EQ(rash.filter(), QStringLiteral("UserPoint=1"));
    EXPECT_TRUE(rash.filtered());
    EXPECT_EQ(rash.recordCount(), 2);
    EXPECT_EQ(rash.field(u"Code").asInt(), 3); // and the new record is current
    EXPECT_EQ(balance(4), money("198"));
}

TEST_F(ExpenseEntries, GuardsKeepBalancesOnProgramDeletes) {
    // Deleting a row by program refunds the amount (90 back to 100) unless journalEditGuard or
    // UserDelFlag is set, in which case account 1 stays at 90. Each case then makes account 1
    // active again and resets it to 100 before the next one.
    struct Case {
        bool journalEditGuard;
        bool userDelFlag;
        const char* after;
    } cases[] = {{false, false, "100"}, {true, false, "90"}, {false, true, "90"}};
    for (const Case& c : cases) {
        add(1, 1, "10");
        book.journalEditGuard = c.journalEditGuard;
        book.UserDelFlag = c.userDelFlag;
        rash.last();
        rash.remove();
        // Both flags are cleared before the next case adds its row, or that add would run under
        // them.
        book.journalEditGuard = book.UserDelFlag = false;
        EXPECT_EQ(balance(1), money(c.after)) << c.journalEditGuard << c.userDelFlag;
        setInactive(1, false);
        ASSERT_TRUE(book.tbCounts.locateInt(u"Code", 1));
        book.tbCounts.edit();
        book.tbCounts.field(u"Sum").setMoney(money("100"));
        book.tbCounts.post();
    }
}

TEST_F(ExpenseEntries, GuardedEditOpensNoDialog) {
    // An edit made under journalEditGuard posts directly. It runs no expense dialog, since the
    // count stays at the one from add, and it moves no balance.
    add(1, 1, "10");
    book.journalEditGuard = true;
    rash.edit();
    rash.field(u"Info").setText(QStringLiteral("программа"));
    rash.post();
    book.journalEditGuard = false;
    EXPECT_EQ(dialogs.expenseRuns, 1);
    EXPECT_EQ(rash.field(u"Info").asText(), QStringLiteral("программа"));
    EXPECT_EQ(balance(1), money("90"));
}

TEST_F(ExpenseEntries, EditKeepsUserAndAccountEvenWhenAccountTurnedInactive) {
    // In edit mode the account list is disabled and the user choice hidden. The script's locate
    // and setUser therefore leave account 2 and user 1 stored. The change from 10 to 25 is taken
    // from account 2 (50 less 25 is 25), and account 1 is untouched.
    add(1, 2, "10");
    setInactive(2, true);
    dialogs.expense = [this](ExpenseEntryModel& m) {
        EXPECT_FALSE(m.accountsEnabled());
        EXPECT_FALSE(m.userChoiceVisible());
        EXPECT_EQ(m.currentCode(m.accounts()), 2);
        m.accounts().locateInt(u"Code", 1); // the greyed list cannot really change it
        m.setUser(2);
        m.amountText = QStringLiteral("25");
        return m.choose(ui);
    };
    journal.editEntry();
    EXPECT_EQ(rash.field(u"CountPoint").asInt(), 2);
    EXPECT_EQ(rash.field(u"UserPoint").asInt(), 1);
    EXPECT_EQ(balance(2), money("25"));
    EXPECT_EQ(balance(1), money("100"));
}

TEST_F(ExpenseEntries, AddRunsPrepareNACount) {
    // addEntry rebuilds the flag lines from memory before the dialog opens. Account 2, marked
    // inactive only in memory, is therefore hidden, and the lines gain "2|1".
    setInactive(2, true); // flagged in memory only; the lines still say active
    dialogs.expense = [](ExpenseEntryModel& m) {
        EXPECT_FALSE(m.accounts().locateInt(u"Code", 2));
        return false;
    };
    journal.addEntry();
    EXPECT_TRUE(book.accountFlagLines.contains(QStringLiteral("2|1")));
}

class IncomeEntries : public JournalFixture {
protected:
    IncomeJournal journal{book, ui, dialogs};
    Table& inList = book.tbInList;

    // The script picks the item, the account and the amount, then chooses.
    void add(int item, int account, const char* amount) {
        dialogs.income = [this, item, account, amount](IncomeEntryModel& m) {
            m.items().locateInt(u"Code", item);
            m.accounts().locateInt(u"Code", account);
            m.amountText = QString::fromUtf8(amount);
            return m.choose(ui);
        };
        journal.addEntry();
    }
};

TEST_F(IncomeEntries, AddEditDeleteMoveTheBalance) {
    // Income raises the balance from 100 to 350. An edit from 250 to 300 adds 50 more, and delete
    // takes the 300 off, back to 100. The record's date is the book's today.
    add(1, 1, "250");
    EXPECT_EQ(balance(1), money("350"));
    inList.last();
    EXPECT_EQ(inList.field(u"DohodPont").asInt(), 1);
    EXPECT_EQ(inList.field(u"Date").asDate(), QDate(2012, 3, 15));
    EXPECT_EQ(inList.field(u"_dohod").asText(), QStringLiteral("Зарплата"));

    dialogs.income = [this](IncomeEntryModel& m) {
        EXPECT_EQ(m.caption(), QStringLiteral("Поступление (редактирование)"));
        m.amountText = QStringLiteral("300");
        return m.choose(ui);
    };
    journal.editEntry();
    EXPECT_EQ(balance(1), money("400"));

    ui.yesNo.push_back(true);
    journal.deleteEntry();
    EXPECT_EQ(balance(1), money("100"));
    EXPECT_EQ(inList.totalRecordCount(), 0);
}

TEST_F(IncomeEntries, DeleteConsultsOnlyTheEditGuard) {
    // Only journalEditGuard protects the balance. With it set, the deleted 10 stays credited
    // (110). UserDelFlag is ignored, so the second row's 10 is taken back and the balance is again
    // 110.
    struct Case {
        bool journalEditGuard;
        bool userDelFlag;
        const char* after;
    } cases[] = {{true, false, "110"}, {false, true, "110"}}; // 100 + 10 kept, then + 10 - 10
    for (const Case& c : cases) {
        add(1, 1, "10");
        book.journalEditGuard = c.journalEditGuard;
        book.UserDelFlag = c.userDelFlag;
        inList.last();
        inList.remove();
        book.journalEditGuard = book.UserDelFlag = false;
        EXPECT_EQ(balance(1), money(c.after));
    }
}

TEST_F(IncomeEntries, CancelledAddLeavesMemListAlone) {
    // Unlike the expense journal, a cancelled income add leaves mem.lst as it was and creates no
    // memout.lst.
    add(1, 2, "5");
    const auto before = textfile::readLines(folder.base() + "mem.lst");
    ASSERT_TRUE(before);
    EXPECT_EQ(*before, (QStringList{"Зарплата", "2"}));
    dialogs.income = [](IncomeEntryModel& m) {
        m.items().locateInt(u"Code", 2);
        m.amountText = QStringLiteral("40");
        return false;
    };
    journal.addEntry();
    EXPECT_EQ(textfile::readLines(folder.base() + "mem.lst"), before);
    EXPECT_EQ(inList.totalRecordCount(), 1);
    EXPECT_EQ(balance(2), money("55"));
    EXPECT_FALSE(QFile::exists(folder.base() + "memout.lst"));
}

TEST_F(IncomeEntries, RefreshWritesTheJournalFile) {
    // refresh writes the journal file. A fresh book loaded from the same folder sees the one
    // record, both in total and in the filtered count.
    add(1, 1, "250");
    EXPECT_TRUE(journal.refresh());
    Book reread(folder.path());
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.tbInList.totalRecordCount(), 1);
    EXPECT_EQ(reread.tbInList.recordCount(), 1);
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

class JournalLifetime : public JournalFixture {};

// While an ExpenseJournal exists, inserts go through its dialog and deletes refund balances. Once
// it is destroyed, insert posts the next code at once without a dialog, and remove leaves account
// 1 at 99.
TEST_F(JournalLifetime, TheBooksCodeRuleComesBackWhenTheJournalGoes) {
    {
        ExpenseJournal journal(book, ui, dialogs);
        dialogs.expense = expense(ui, 1, 1, "1");
        journal.addEntry();
        EXPECT_EQ(dialogs.expenseRuns, 1);
    }
    book.tbRash.insert(); // the plain rule: the next code, posted at once, no dialog
    EXPECT_EQ(dialogs.expenseRuns, 1);
    EXPECT_EQ(book.tbRash.state(), Table::State::Browse);
    EXPECT_EQ(book.tbRash.totalRecordCount(), 2);
    book.tbRash.last();
    EXPECT_EQ(book.tbRash.field(u"Code").asInt(), 2);
    book.tbRash.remove(); // and no balance handler either
    EXPECT_EQ(balance(1), money("99"));
}

} // namespace
} // namespace velmora::test
