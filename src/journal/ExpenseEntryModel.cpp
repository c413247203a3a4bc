/*
 * Drives the expense dialog. open() reads the tables, applies the edit, credit or mail presets and
 * loads memout.lst. show() then turns on the category reaction, which filters subcategories and
 * selects an account. choose() or cancel() writes the exchange and saves the memory list. The
 * opened_ flag keeps category moves made during open() from running the reaction before the window
 * appears.
 */
#include "journal/ExpenseEntryModel.h"

#include "book/Ui.h"

namespace velmora {

void ExpenseEntryModel::open() {
    Tables& t = *tables_;
    readTable(t.tbCounts, "counts.adb");
    readTable(t.tbUsers, "users.adb");
    readTable(t.tbCat, "cat.adb");
    readTable(t.tbUnCat, "uncat.adb");
    // Categories are listed unfiltered in code order. Subcategories stay filtered, so only those
    // of the current category appear once the reaction sets their filter.
    t.tbCat.setFiltered(false);
    t.tbCat.setIndexFieldNames(QStringLiteral("Code"));
    t.tbUnCat.setIndexFieldNames(QStringLiteral("Name"));
    t.tbUnCat.setFiltered(true);
    t.tbCounts.setIndexFieldNames(QStringLiteral("Code"));
    t.tbUsers.setFiltered(false);

    // nac_ must exist before any account filter is applied, since filterAccounts appends it.
    buildNac();
    const bool edit = x_.editMode;
    // An edited record stays on its own account even when that account has
    // since been made inactive, so its account is listed (greyed) then.
    if (edit)
        nac_.clear();
    filterAccounts(QStringLiteral("user="), x_.user);
    topPanel_ = QStringLiteral("Пользователь: ") + x_.userName;
    setUser(x_.user);
    // Locating a category during open() fires this hook, but opened_ is still false then, so
    // remembered accounts take effect only from show() on.
    t.tbCat.afterScroll = [this](Table&) {
        if (opened_)
            categoryChanged();
    };

    if (edit) {
        // Editing locks the account and hides the user choice; choose() then returns editAccount_
        // whatever the list shows.
        accountsEnabled_ = false;
        userChoiceVisible_ = false;
        amountText = amountFieldText(x_.amount.toDouble(), locale_);
        editAccount_ = x_.account;
        editSubcategory_ = x_.subcategory;
        selectAccount(editAccount_);
        if (!t.tbCat.locateInt(u"Code", x_.category))
            t.tbCat.first();
        note = x_.note;
        date = x_.date;
    } else {
        // baseCount_ is taken once here and is what categoryChanged() falls back to in add mode.
        baseCount_ = defaultAccountCode();
        selectAccount(baseCount_);
        date = today_;
        topPanel_.clear();
        if (x_.credit) {
            setUser(x_.credit->user);
            userChoiceEnabled_ = false;
            amountText = x_.credit->amountText;
            date = x_.credit->date;
            // The preset text is consumed, so the next opening for an add starts with an empty
            // amount.
            x_.credit->amountText.clear();
        }
        if (x_.mail) {
            if (!x_.mail->category.isEmpty())
                t.tbCat.locate(u"Name", x_.mail->category);
            amountText = x_.mail->amountText;
            note = x_.mail->note;
            date = x_.mail->date;
        }
    }
    lst_.load(dataFolder_ + QStringLiteral("memout.lst"));
}

void ExpenseEntryModel::show() {
    opened_ = true;
    categoryChanged();
    // The subcategory is looked up only after categoryChanged() has filtered the list to the
    // current category.
    if (!x_.editMode && x_.mail && !x_.mail->subcategory.isEmpty())
        subcategories().locate(u"Name", x_.mail->subcategory);
}

QString ExpenseEntryModel::caption() const {
    return QStringLiteral("Расходы") +
           (x_.editMode ? QStringLiteral(" (редактирование)") : QStringLiteral(" (добавление)"));
}

void ExpenseEntryModel::selectAccount(int code) {
    if (code > 0)
        accounts().locateInt(u"Code", code);
}

void ExpenseEntryModel::categoryChanged() {
    Table& sub = subcategories();
    // Category code 7 gives "cat=7"; an empty category list gives "cat=0".
    const QString filter = QStringLiteral("cat=%1").arg(currentCode(categories()));
    // The same category again keeps the subcategory already chosen.
    if (filter != sub.filter() || !sub.filtered()) {
        sub.setFilter(filter);
        sub.setFiltered(true);
    }
    if (x_.editMode) {
        selectAccount(editAccount_);
        // A zero subcategory means the record had none, so no row is searched for.
        if (editSubcategory_ > 0)
            sub.locateInt(u"Code", editSubcategory_);
        return;
    }
    selectAccount(baseCount_);
    if (categories().isEmpty())
        return;
    const auto remembered = lst_.accountFor(categories().field(u"Name").asText());
    if (!remembered)
        return;
    // A remembered code of 0 or less falls back to the base account; no entry at all leaves the
    // base account selected just above.
    selectAccount(*remembered > 0 ? *remembered : baseCount_);
}

void ExpenseEntryModel::searchCategory(const QString& text) {
    categories().locate(u"Name", text);
}

void ExpenseEntryModel::searchSubcategory(const QString& text) {
    subcategories().locate(u"Name", text);
}

void ExpenseEntryModel::orderCategoriesByName() {
    categories().setIndexFieldNames(QStringLiteral("Name"));
    // The first category in name order becomes current after reordering.
    categories().first();
}

void ExpenseEntryModel::orderSubcategoriesByName() {
    subcategories().setIndexFieldNames(QStringLiteral("Name"));
}

void ExpenseEntryModel::rememberChoice() {
    if (categories().isEmpty())
        return;
    const int account = currentCode(accounts());
    // The memory is keyed by category name; an account code of 0 is stored as empty text rather
    // than "0".
    lst_.remember(categories().field(u"Name").asText(),
                  account > 0 ? QString::number(account) : QString());
    // Runs for both "Выбор" and "Отказ", so the current category's account is remembered even when
    // the entry is cancelled.
    lst_.save();
}

bool ExpenseEntryModel::choose(Ui& ui) {
    const auto amount = checkAmount(ui);
    // Each check shows its own message; the amount is checked first.
    if (!amount || !checkAccounts(ui))
        return false;
    x_.user = user_;
    x_.amount = *amount;
    x_.category = currentCode(categories());
    // The record's account cannot change while editing, listed or not.
    x_.account = x_.editMode ? editAccount_ : currentCode(accounts());
    x_.note = note;
    x_.date = date;
    x_.confirmed = true;
    x_.subcategory = currentCode(subcategories());
    // The credit fields copy the chosen codes, while cancel() sets them to -1, so a credit payment
    // can tell the two outcomes apart.
    x_.creditCategory = x_.category;
    x_.creditSubcategory = x_.subcategory;
    // The mail preset applies once and is dropped after either button.
    x_.mail.reset();
    rememberChoice();
    return true;
}

void ExpenseEntryModel::cancel() {
    x_.confirmed = false;
    x_.creditCategory = -1;
    x_.creditSubcategory = -1;
    x_.mail.reset();
    rememberChoice();
}

} // namespace velmora
