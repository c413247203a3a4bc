// The entry dialogs' models: lists read from the files, hidden inactive
// accounts, default and remembered accounts, presets and the checks of "Выбор".
#include "JournalFixture.h"

#include "journal/EntryRunner.h"
#include "book/TextFile.h"

namespace velmora::test {
namespace {

class EntryModels : public JournalFixture {
protected:
    // The one exchange that every model in a test is built on. Presets written here before opening
    // are what a model picks up, and choose or cancel write their results back here, so the
    // assertions read this object.
    EntryExchange x;

    // The user is set on the exchange before construction because the model reads it while
    // opening. User 1 also gets the name that edit mode shows in the top panel.
    std::unique_ptr<ExpenseEntryModel> openExpense(int user = 1) {
        x.user = user;
        x.userName = user == 1 ? QStringLiteral("Иван") : QStringLiteral("Мария");
        auto m = std::make_unique<ExpenseEntryModel>(book.dataFolder(), book.accountFlagLines, x,
                                                     book.today());
        // A model must be opened before it is queried. Showing is a separate, later step, and
        // several behaviours below wait for it.
        m->open();
        return m;
    }
    std::unique_ptr<IncomeEntryModel> openIncome(int user = 1) {
        x.user = user;
        auto m = std::make_unique<IncomeEntryModel>(book.dataFolder(), book.accountFlagLines, x,
                                                    book.today());
        m->open();
        return m;
    }
    // Walks the visible positions rather than the stored rows, so the returned codes follow both
    // the table's filter and its current sort order.
    static QList<int> listed(Table& t) {
        QList<int> codes;
        for (int p = 0; p < t.recordCount(); ++p)
            codes << t.intAt(t.rowAtPos(p), t.fieldIndex(u"Code"));
        return codes;
    }
    // A failed write stops the test at once, so a model never reads a stale list left by an
    // earlier case.
    void writeMemory(const char* file, const QStringList& lines) {
        ASSERT_TRUE(textfile::writeLines(folder.base() + QString::fromUtf8(file), lines));
    }
    // A missing file yields the single line "<missing>". That line can never equal an expected
    // list, so a vanished file fails the comparison instead of passing as an empty list.
    QStringList memory(const char* file) {
        return textfile::readLines(folder.base() + QString::fromUtf8(file))
            .value_or(QStringList{"<missing>"});
    }
};

// In the fixture, user 1 owns accounts 1 and 2 and the inactive account 3, and user 2 owns account
// 4. Account 1 is flagged as the default. The clause that hides inactive accounts is appended
// after the user clause, which gives "User=1" plus " and Code<>3".
TEST_F(EntryModels, AddModeListsOnlyTheUsersActiveAccountsAndSelectsTheDefault) {
    auto m = openExpense();
    EXPECT_EQ(m->nac(), QStringLiteral(" and Code<>3"));
    EXPECT_EQ(m->accounts().filter(), QStringLiteral("User=1 and Code<>3"));
    EXPECT_EQ(listed(m->accounts()), (QList<int>{1, 2}));
    EXPECT_EQ(m->baseAccount(), 1);
    EXPECT_EQ(m->currentCode(m->accounts()), 1);
    EXPECT_EQ(m->caption(), QStringLiteral("Расходы (добавление)"));
    // The date starts at the book's today, 15 March 2012, and add mode leaves the top panel empty.
    EXPECT_EQ(m->date, QDate(2012, 3, 15));
    EXPECT_TRUE(m->topPanelText().isEmpty());
    EXPECT_TRUE(m->accountsEnabled());
    EXPECT_TRUE(m->userChoiceVisible());

    // Switching users refilters the same table. Switching back must give the first list again, so
    // the hidden-account clause survives each change of user.
    m->setUser(2);
    EXPECT_EQ(listed(m->accounts()), (QList<int>{4}));
    m->setUser(1);
    EXPECT_EQ(listed(m->accounts()), (QList<int>{1, 2}));
}

TEST_F(EntryModels, WithoutADefaultTheFirstAccountIsTaken) {
    // The default flag moves from account 1 to account 2. The files are then rewritten, because
    // models read the files and not the tables in memory.
    book.tbCounts.setFiltered(false);
    book.tbCounts.locateInt(u"Code", 1);
    book.tbCounts.edit();
    book.tbCounts.field(u"Main").setBool(false);
    book.tbCounts.post();
    book.tbCounts.locateInt(u"Code", 2);
    book.tbCounts.edit();
    book.tbCounts.field(u"Main").setBool(true);
    book.tbCounts.post();
    writeFiles();
    auto m = openExpense();
    EXPECT_EQ(m->baseAccount(), 2);
    // Once no account is flagged as the default, the first listed account, 1, is taken.
    book.tbCounts.edit();
    book.tbCounts.field(u"Main").setBool(false);
    book.tbCounts.post();
    writeFiles();
    auto m2 = openExpense();
    EXPECT_EQ(m2->baseAccount(), 1);
}

TEST_F(EntryModels, DialogsReadTheFilesNotTheMemory) {
    // Account 5 lives only in memory until writeFiles runs, so a model built from the files must
    // not list it.
    addAccount(5, 1, "Новый", "руб", 1, false, 0); // not written yet
    auto m = openExpense();
    EXPECT_EQ(listed(m->accounts()), (QList<int>{1, 2}));
}

TEST_F(EntryModels, InactiveAccountIsNeverOffered) {
    // Each model is opened for both users and then switched to user 1. Account 3 therefore stays
    // hidden whichever user the model started with.
    for (int user : {1, 2}) {
        auto e = openExpense(user);
        e->setUser(1);
        EXPECT_FALSE(listed(e->accounts()).contains(3));
        auto i = openIncome(user);
        i->setUser(1);
        EXPECT_FALSE(listed(i->accounts()).contains(3));
        // The last argument false selects the withdrawal variant of the picker, as the titles test
        // below shows.
        AccountPickerModel p(book.dataFolder(), book.accountFlagLines, x, book.today(), false);
        p.open();
        p.setUser(1);
        EXPECT_FALSE(listed(p.accounts()).contains(3));
    }
}

// memout.lst holds pairs of lines: a category name followed by the code of the account last used
// with it. Each case rewrites the file and opens a fresh model, so cases cannot leak into each
// other. The selection moves only for a pair whose name matches the current category and whose
// code is a listed account. A foreign pair, an inactive account, 0, text, a missing code line or a
// code in the name position all leave the default, 1.
TEST_F(EntryModels, MemoryListSelectsTheAccountLastUsedWithTheCategory) {
    struct Case {
        QStringList lines;
        int category;
        int account;
    } cases[] = {
        {{"Продукты", "2"}, 1, 2},
        {{"Транспорт", "2"}, 1, 1},          // another category's pair
        {{"Продукты", "3"}, 1, 1},           // inactive, not listed: the default stays
        {{"Продукты", "0"}, 1, 1},           // 0 means the default
        {{"Продукты", "abc"}, 1, 1},         // unreadable: ignored
        {{"Продукты"}, 1, 1},                // no line after it
        {{"2", "Продукты", "2", "1"}, 1, 1}, // a code is not a name
        {{"Продукты", "2", "Транспорт", "1"}, 2, 1},
    };
    for (const Case& c : cases) {
        writeMemory("memout.lst", c.lines);
        auto m = openExpense();
        // The remembered account is applied only on show, so show must come before the category is
        // located.
        m->show();
        m->categories().locateInt(u"Code", c.category);
        // A failing case is labelled with its lines joined by '|'.
        EXPECT_EQ(m->currentCode(m->accounts()), c.account) << c.lines.join('|').toStdString();
    }
}

TEST_F(EntryModels, RememberedAccountAppliesWhenTheDialogAppears) {
    writeMemory("memout.lst", {"Продукты", "2"});
    auto m = openExpense();
    // Before show the default, 1, is current. The remembered 2 takes over only after show.
    EXPECT_EQ(m->currentCode(m->accounts()), 1);
    m->show();
    EXPECT_EQ(m->currentCode(m->accounts()), 2);
}

TEST_F(EntryModels, ChoiceRewritesTheCategorysPairAtTheEnd) {
    // Choosing category 1 with account 2 removes the old "Продукты" pair and appends the new one
    // at the end. The "Транспорт" pair keeps its place.
    writeMemory("memout.lst", {"Продукты", "1", "Транспорт", "1"});
    auto m = openExpense();
    m->show();
    m->categories().locateInt(u"Code", 1);
    m->accounts().locateInt(u"Code", 2);
    m->amountText = QStringLiteral("3");
    ASSERT_TRUE(m->choose(ui));
    EXPECT_EQ(memory("memout.lst"), (QStringList{"Транспорт", "1", "Продукты", "2"}));
}

TEST_F(EntryModels, MissingMemoryListIsCreatedEmpty) {
    // Opening alone creates an empty list: the expense model uses memout.lst and the income model
    // uses mem.lst.
    auto m = openExpense();
    EXPECT_TRUE(QFile::exists(folder.base() + "memout.lst"));
    EXPECT_TRUE(memory("memout.lst").isEmpty());
    auto i = openIncome();
    EXPECT_TRUE(QFile::exists(folder.base() + "mem.lst"));
}

// The amount is checked before the user's accounts. With user 3, who owns no accounts, an empty
// amount still reports the missing amount. An amount of "0" counts as missing, and "1,2,3" is not
// a number. Each failure shows exactly one message captioned "Ошибка", and confirmed follows the
// result.
TEST_F(EntryModels, ChooseChecksAmountThenAccounts) {
    struct Case {
        const char* amount;
        int user;
        const char* message; // "" = accepted
    } cases[] = {
        {"", 1, "Сумма не задана!"},
        {"0", 1, "Сумма не задана!"},
        {"1,2,3", 1, "'1,2,3' не является правильным числом"},
        {"5", 3, "У этого пользователя нет счетов!"},
        {"", 3, "Сумма не задана!"},
        {"5", 1, ""},
    };
    for (const Case& c : cases) {
        ui.asked.clear();
        auto m = openExpense();
        m->setUser(c.user);
        m->amountText = QString::fromUtf8(c.amount);
        x.confirmed = false;
        const bool ok = m->choose(ui);
        // An empty message string marks the one accepted case.
        EXPECT_EQ(ok, *c.message == 0) << c.amount;
        EXPECT_EQ(x.confirmed, ok);
        if (*c.message) {
            ASSERT_EQ(ui.asked.size(), 1u);
            EXPECT_EQ(ui.asked[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(ui.asked[0].caption, QStringLiteral("Ошибка"));
        } else {
            EXPECT_TRUE(ui.asked.empty());
        }
    }
}

// Every dialog value reaches the exchange. "1500,555" is read with the comma separator and rounded
// to cents with the half going up, giving 1500.56. The credit category pair is set to the chosen
// category and subcategory.
TEST_F(EntryModels, ChoiceHandsBackEveryValue) {
    auto m = openExpense();
    m->show();
    m->categories().locateInt(u"Code", 1);
    m->subcategories().locateInt(u"Code", 1);
    m->accounts().locateInt(u"Code", 2);
    m->amountText = QStringLiteral("1500,555");
    m->note = QStringLiteral("заметка");
    m->date = QDate(2012, 2, 29);
    ASSERT_TRUE(m->choose(ui));
    EXPECT_TRUE(x.confirmed);
    EXPECT_EQ(x.user, 1);
    EXPECT_EQ(x.amount, money("1500.56"));
    EXPECT_EQ(x.category, 1);
    EXPECT_EQ(x.subcategory, 1);
    EXPECT_EQ(x.account, 2);
    EXPECT_EQ(x.note, QStringLiteral("заметка"));
    EXPECT_EQ(x.date, QDate(2012, 2, 29));
    EXPECT_EQ(x.creditCategory, 1);
    EXPECT_EQ(x.creditSubcategory, 1);
}

TEST_F(EntryModels, CategoryWithoutSubcategoriesGivesZero) {
    // Category 3 has no subcategories. Its subcategory list is filtered by "cat=3" and stays
    // empty, and choosing then hands back subcategory 0.
    addRow(book.tbCat, {{"Code", 3}, {"Name", "Разное"}});
    writeFiles();
    auto m = openExpense();
    m->show();
    m->categories().locateInt(u"Code", 3);
    EXPECT_EQ(m->subcategories().filter(), QStringLiteral("cat=3"));
    EXPECT_TRUE(m->subcategories().isEmpty());
    m->amountText = QStringLiteral("1");
    ASSERT_TRUE(m->choose(ui));
    EXPECT_EQ(x.subcategory, 0);
}

// A search moves the category table to a matching name regardless of case and refilters the
// subcategories to that category. A text that matches nothing leaves the current row at 1. After
// "т" selects 2, ordering by name leaves 1 current.
TEST_F(EntryModels, QuickSearchAndOrdering) {
    auto m = openExpense();
    m->show();
    m->searchCategory(QStringLiteral("тр"));
    EXPECT_EQ(m->currentCode(m->categories()), 2);
    EXPECT_EQ(m->subcategories().filter(), QStringLiteral("cat=2"));
    m->searchCategory(QStringLiteral("ПРО"));
    EXPECT_EQ(m->currentCode(m->categories()), 1);
    m->searchSubcategory(QStringLiteral("хл"));
    EXPECT_EQ(m->currentCode(m->subcategories()), 1);
    m->searchCategory(QStringLiteral("нет такой"));
    EXPECT_EQ(m->currentCode(m->categories()), 1);
    m->searchCategory(QStringLiteral("т"));
    m->orderCategoriesByName();
    EXPECT_EQ(m->currentCode(m->categories()), 1); // "Продукты" comes first by name
}

// Cancel clears confirmed, sets both credit fields to -1 and drops the mail preset. It still
// writes the pair for the current category and the chosen account 2.
TEST_F(EntryModels, CancelClearsTheBackChannelAndStillRemembers) {
    auto m = openExpense();
    x.mail = EntryExchange::MailPreset{};
    m->show();
    m->accounts().locateInt(u"Code", 2);
    m->cancel();
    EXPECT_FALSE(x.confirmed);
    EXPECT_EQ(x.creditCategory, -1);
    EXPECT_EQ(x.creditSubcategory, -1);
    EXPECT_FALSE(x.mail);
    EXPECT_EQ(memory("memout.lst"), (QStringList{"Продукты", "2"}));
}

TEST_F(EntryModels, EditModeShowsTheRecord) {
    // The record's values are passed in through the exchange. The amount comes back with a comma
    // and no trailing zero, and the user appears in the top panel. The account list is disabled
    // and the user choice hidden, so the record's user and account cannot be changed here.
    x.editMode = true;
    x.amount = money("1500.5");
    x.account = 2;
    x.category = 2;
    x.subcategory = 3;
    x.note = QStringLiteral("автобус");
    x.date = QDate(2012, 1, 5);
    auto m = openExpense();
    m->show();
    EXPECT_EQ(m->caption(), QStringLiteral("Расходы (редактирование)"));
    EXPECT_EQ(m->topPanelText(), QStringLiteral("Пользователь: Иван"));
    EXPECT_EQ(m->amountText, QStringLiteral("1500,5"));
    EXPECT_EQ(m->currentCode(m->categories()), 2);
    EXPECT_EQ(m->currentCode(m->subcategories()), 3);
    EXPECT_EQ(m->currentCode(m->accounts()), 2);
    EXPECT_FALSE(m->accountsEnabled());
    EXPECT_FALSE(m->userChoiceVisible());
    EXPECT_EQ(m->note, QStringLiteral("автобус"));
    EXPECT_EQ(m->date, QDate(2012, 1, 5));
}

TEST_F(EntryModels, CreditPresetFixesTheUserAndIsUsedOnce) {
    // A credit preset overrides the user passed in (1 becomes 2) and disables the user choice.
    // Only account 4 is listed. The preset's amount text is emptied on opening, so a second model
    // would not reuse it.
    x.credit = EntryExchange::CreditPreset{QStringLiteral("1200"), 2, QDate(2012, 4, 1), {}};
    auto m = openExpense(1);
    EXPECT_EQ(m->userCode(), 2);
    EXPECT_FALSE(m->userChoiceEnabled());
    EXPECT_EQ(m->amountText, QStringLiteral("1200"));
    EXPECT_EQ(m->date, QDate(2012, 4, 1));
    EXPECT_EQ(listed(m->accounts()), (QList<int>{4}));
    ASSERT_TRUE(x.credit);
    EXPECT_TRUE(x.credit->amountText.isEmpty());
}

TEST_F(EntryModels, MailPresetSelectsByTheBeginningOfNames) {
    // Category and subcategory are matched by the beginning of their names, regardless of case. A
    // successful choose consumes the preset.
    x.mail = EntryExchange::MailPreset{QStringLiteral("прод"), QStringLiteral("ХЛ"),
                                       QStringLiteral("99,9"), QStringLiteral("из письма"),
                                       QDate(2012, 3, 1)};
    auto m = openExpense();
    m->show();
    EXPECT_EQ(m->currentCode(m->categories()), 1);
    EXPECT_EQ(m->currentCode(m->subcategories()), 1);
    EXPECT_EQ(m->amountText, QStringLiteral("99,9"));
    EXPECT_EQ(m->note, QStringLiteral("из письма"));
    EXPECT_EQ(m->date, QDate(2012, 3, 1));
    ASSERT_TRUE(m->choose(ui));
    EXPECT_FALSE(x.mail);
}

TEST_F(EntryModels, AmountFieldTakesDigitsAndTheSeparatorOnly) {
    // Only digits and the locale's decimal separator pass: a comma in the Russian locale, a point
    // in US English. A minus sign, a space, a Latin letter and a Cyrillic letter are all refused.
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    struct Case {
        QChar c;
        bool ru, en;
    } cases[] = {{'0', true, true},   {'9', true, true},
                 {',', true, false},  {'.', false, true},
                 {'a', false, false}, {'-', false, false},
                 {' ', false, false}, {QChar(0x0437), false, false}};
    for (const Case& c : cases) {
        // A failing case is labelled with the character's code point.
        EXPECT_EQ(EntryModelBase::acceptsAmountChar(c.c, ru), c.ru) << int(c.c.unicode());
        EXPECT_EQ(EntryModelBase::acceptsAmountChar(c.c, en), c.en) << int(c.c.unicode());
    }
}

TEST_F(EntryModels, CalculatorRoundTripReformatsTheField) {
    // calculatorStart parses the field and gives 0 when it is empty. setCalculatorResult writes
    // the value back in the locale format without the trailing zero, so "1500,50" becomes
    // "1500,5".
    auto m = openExpense();
    m->amountText = QStringLiteral("1500,50");
    EXPECT_EQ(m->calculatorStart(), 1500.5);
    m->setCalculatorResult(m->calculatorStart());
    EXPECT_EQ(m->amountText, QStringLiteral("1500,5"));
    m->amountText.clear();
    EXPECT_EQ(m->calculatorStart(), 0.0);
}

// --- Income ---

TEST_F(EntryModels, IncomeChecksInOrder) {
    // Income checks run in order: the amount, then the user's accounts, then the income items. An
    // emptied item table with a valid amount and user gives the missing-source message.
    struct Case {
        const char* amount;
        int user;
        bool emptyItems;
        const char* message;
    } cases[] = {
        {"", 3, true, "Сумма не задана!"},
        {"5", 3, true, "У этого пользователя нет счетов!"},
        {"5", 1, true, "Не указан источник дохода!"},
        {"5", 1, false, ""},
    };
    for (const Case& c : cases) {
        ui.asked.clear();
        auto m = openIncome();
        m->setUser(c.user);
        if (c.emptyItems)
            m->items().emptyTable();
        m->amountText = QString::fromUtf8(c.amount);
        EXPECT_EQ(m->choose(ui), *c.message == 0);
        if (*c.message) {
            ASSERT_EQ(ui.asked.size(), 1u);
            EXPECT_EQ(ui.asked[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(ui.asked[0].caption, QStringLiteral("Ошибка"));
        }
    }
}

// The income model opens on item 1 and the default account, even though mem.lst remembers 2 for
// "Зарплата". Only after show does a change of item apply the memory. An item without a pair falls
// back to the first listed account.
TEST_F(EntryModels, IncomeItemReactionWaitsUntilTheDialogIsShown) {
    writeMemory("mem.lst", {"Зарплата", "2"});
    auto m = openIncome();
    EXPECT_EQ(m->caption(), QStringLiteral("Поступление (добавление)"));
    EXPECT_EQ(m->currentCode(m->items()), 1);
    EXPECT_EQ(m->currentCode(m->accounts()), 1); // the default, though "Зарплата" remembers 2
    m->show();
    m->items().locateInt(u"Code", 2); // not remembered: the first listed account
    EXPECT_EQ(m->currentCode(m->accounts()), 1);
    m->items().locateInt(u"Code", 1);
    EXPECT_EQ(m->currentCode(m->accounts()), 2);
}

TEST_F(EntryModels, IncomeUnknownItemTakesTheFirstAccountNotTheDefault) {
    // Here account 2 is the default, so it is current on opening. After show, item 2 has no
    // remembered pair and falls back to the first listed account, 1, not to the default.
    book.tbCounts.setFiltered(false);
    book.tbCounts.locateInt(u"Code", 2);
    book.tbCounts.edit();
    book.tbCounts.field(u"Main").setBool(true);
    book.tbCounts.post();
    book.tbCounts.locateInt(u"Code", 1);
    book.tbCounts.edit();
    book.tbCounts.field(u"Main").setBool(false);
    book.tbCounts.post();
    writeFiles();
    writeMemory("mem.lst", {"Зарплата", "2"});
    auto m = openIncome();
    EXPECT_EQ(m->currentCode(m->accounts()), 2);
    m->show();
    m->items().locateInt(u"Code", 2);
    EXPECT_EQ(m->currentCode(m->accounts()), 1);
}

TEST_F(EntryModels, IncomeWithEmptyMemoryKeepsTheDefault) {
    // With an empty mem.lst, changing the item leaves the hand-picked account 2 in place.
    auto m = openIncome();
    m->show();
    m->accounts().locateInt(u"Code", 2);
    m->items().locateInt(u"Code", 2);
    EXPECT_EQ(m->currentCode(m->accounts()), 2);
}

TEST_F(EntryModels, IncomePresets) {
    // For income, a credit preset also fills the note. A mail preset selects item 2 by the
    // beginning of its name without waiting for show, and cancel drops the mail preset just as
    // choose does.
    x.credit = EntryExchange::CreditPreset{QStringLiteral("700"), 2, QDate(2012, 5, 2),
                                           QStringLiteral("возврат")};
    auto m = openIncome();
    EXPECT_EQ(m->userCode(), 2);
    EXPECT_FALSE(m->userChoiceEnabled());
    EXPECT_EQ(m->amountText, QStringLiteral("700"));
    EXPECT_EQ(m->note, QStringLiteral("возврат"));
    EXPECT_EQ(m->date, QDate(2012, 5, 2));
    EXPECT_TRUE(x.credit->amountText.isEmpty());

    x.credit.reset();
    x.mail = EntryExchange::MailPreset{QStringLiteral("под"),
                                       {},
                                       QStringLiteral("50"),
                                       QStringLiteral("почта"),
                                       QDate(2012, 3, 2)};
    auto mail = openIncome();
    EXPECT_EQ(mail->currentCode(mail->items()), 2);
    EXPECT_EQ(mail->amountText, QStringLiteral("50"));
    mail->cancel();
    EXPECT_FALSE(x.mail);
}

TEST_F(EntryModels, AccountPickerTitlesAndResult) {
    // Account 2's balance is raised to 500, so sorting by Sum_DESC puts it before account 1 with
    // 100. The deposit flag chooses between the two caption pairs. "20,005" rounds to 20.01, and
    // "0" is refused with a message.
    struct Case {
        bool deposit;
        const char* caption;
        const char* group;
    } cases[] = {{false, "Списание со счета", "Сумма, которая списывается со счета: "},
                 {true, "Зачисление на счет", "Сумма, которая зачисляется на счет: "}};
    book.tbCounts.setFiltered(false);
    book.tbCounts.locateInt(u"Code", 2);
    book.tbCounts.edit();
    book.tbCounts.field(u"Sum").setMoney(money("500"));
    book.tbCounts.post();
    writeFiles();
    for (const Case& c : cases) {
        x.user = 1;
        x.amount = money("1500.5");
        AccountPickerModel p(book.dataFolder(), book.accountFlagLines, x, book.today(), c.deposit);
        p.open();
        EXPECT_EQ(p.caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(p.amountCaption(), QString::fromUtf8(c.group));
        EXPECT_EQ(p.amountText, QStringLiteral("1500,5"));
        EXPECT_EQ(p.currentCode(p.accounts()), 1);
        p.orderAccounts(QStringLiteral("Sum_DESC"));
        EXPECT_EQ(listed(p.accounts()), (QList<int>{2, 1})); // 500 before 100
        p.orderAccounts(QStringLiteral("Name"));
        p.accounts().first();
        EXPECT_EQ(p.currentCode(p.accounts()), 2); // "Карта" before "Кошелек"
        p.amountText = QStringLiteral("0");
        EXPECT_FALSE(p.choose(ui));
        p.amountText = QStringLiteral("20,005");
        ASSERT_TRUE(p.choose(ui));
        EXPECT_TRUE(x.confirmed);
        EXPECT_EQ(x.account, 2);
        EXPECT_EQ(x.amount, money("20.01"));
        p.cancel();
        EXPECT_FALSE(x.confirmed);
    }
    // One refused zero amount in each of the two cases gives two messages.
    EXPECT_EQ(ui.messages(), (QStringList{"Сумма не задана!", "Сумма не задана!"}));
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

// A runner builds a model from the book, hands it to the scripted dialog and returns the dialog's
// result.
class EntryRunners : public JournalFixture {};

// What a credit payment or a debt does: asks, then moves the balance itself.
TEST_F(EntryRunners, ReturnTheChoiceAndTouchNothing) {
    // The expense runner only fills the exchange. The credit preset moves the user to 2, whose
    // only account is 4, yet no expense row is added and account 4 keeps its 200.
    EntryExchange x;
    x.user = 1;
    x.credit = EntryExchange::CreditPreset{QStringLiteral("300"), 2, QDate(2012, 4, 1), {}};
    dialogs.expense = [this](ExpenseEntryModel& m) { return m.choose(ui); };
    EXPECT_TRUE(runExpenseEntry(book, dialogs, x));
    EXPECT_EQ(x.user, 2);
    EXPECT_EQ(x.account, 4);
    EXPECT_EQ(x.amount, money("300"));
    EXPECT_EQ(book.tbRash.totalRecordCount(), 0);
    EXPECT_EQ(balance(4), money("200"));

    dialogs.picker = [this](AccountPickerModel& m) {
        m.accounts().locateInt(u"Code", 2);
        return m.choose(ui);
    };
    x.user = 1;
    x.amount = money("12.345");
    EXPECT_TRUE(runAccountPicker(book, dialogs, x, true));
    EXPECT_EQ(x.account, 2);
    EXPECT_EQ(x.amount, money("12.35"));
    // With no scripted picker, the runner returns false and leaves confirmed unset.
    dialogs.picker = nullptr;
    EXPECT_FALSE(runAccountPicker(book, dialogs, x, false));
    EXPECT_FALSE(x.confirmed);

    dialogs.income = nullptr;
    EXPECT_FALSE(runIncomeEntry(book, dialogs, x));
    // A missing income script still counts as one run.
    EXPECT_EQ(dialogs.incomeRuns, 1);

    MonthPickerModel month(QDate(2000, 1, 1));
    // The month name comes out as January, matching the date given, while the year is 2012.
    EXPECT_FALSE(runMonthPicker(book, dialogs, month)); // the scripted picker cancels
    EXPECT_EQ(month.month, QStringLiteral("Январь"));   // today is March 2012
    EXPECT_EQ(month.year, 2012);
}

} // namespace
} // namespace velmora::test
