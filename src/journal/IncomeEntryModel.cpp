/*
 * Drives the income dialog much as the expense model does, with income items in place of
 * categories and mem.lst as its memory. open() reads the tables and applies the presets. show()
 * enables the item reaction, which picks a remembered account. choose() or cancel() fills the
 * exchange and writes the memory list back.
 */
#include "journal/IncomeEntryModel.h"

#include "book/Ui.h"

namespace velmora {

void IncomeEntryModel::open() {
    Tables& t = *tables_;
    readTable(t.tbInData, "indata.adb");
    readTable(t.tbCounts, "counts.adb");
    readTable(t.tbUsers, "users.adb");
    t.tbInData.setFiltered(false);
    t.tbInData.setIndexFieldNames(QStringLiteral("Code"));
    t.tbCounts.setIndexFieldNames(QStringLiteral("Code"));
    t.tbUsers.setFiltered(false);

    buildNac();
    const bool edit = x_.editMode;
    if (edit) // the record keeps its account, inactive or not
        nac_.clear();
    filterAccounts(QStringLiteral("user="), x_.user);
    topPanel_ = QStringLiteral("Пользователь: ") + x_.userName;
    setUser(x_.user);
    // opened_ is false during open(), so the locate and first() calls below select items without
    // moving the account.
    t.tbInData.afterScroll = [this](Table&) {
        if (opened_)
            itemChanged();
    };

    if (edit) {
        userChoiceVisible_ = false;
        accountsEnabled_ = false;
        amountText = amountFieldText(x_.amount.toDouble(), locale_);
        if (!t.tbInData.locateInt(u"Code", x_.item))
            t.tbInData.first();
        editAccount_ = x_.account;
        // A zero account code is not looked up, which leaves the filtered list where setUser put
        // it.
        if (editAccount_ > 0)
            t.tbCounts.locateInt(u"Code", editAccount_);
        note = x_.note;
        date = x_.date;
    } else {
        selectDefaultAccount();
        date = today_;
        topPanel_.clear();
        if (x_.credit) {
            amountText = x_.credit->amountText;
            // Unlike the expense model's, the income credit preset also carries the note.
            setUser(x_.credit->user);
            userChoiceEnabled_ = false;
            note = x_.credit->note;
            date = x_.credit->date;
            x_.credit->amountText.clear();
        }
        if (x_.mail) {
            if (!x_.mail->category.isEmpty())
                t.tbInData.locate(u"Name", x_.mail->category);
            amountText = x_.mail->amountText;
            date = x_.mail->date;
            note = x_.mail->note;
        } else {
            // Without a mail preset, the item list starts on its first item.
            t.tbInData.first();
        }
    }
    lst_.load(dataFolder_ + QStringLiteral("mem.lst"));
}

void IncomeEntryModel::show() {
    opened_ = true;
}

QString IncomeEntryModel::caption() const {
    return QStringLiteral("Поступление") +
           (x_.editMode ? QStringLiteral(" (редактирование)") : QStringLiteral(" (добавление)"));
}

void IncomeEntryModel::itemChanged() {
    // Editing keeps the record's account, and an empty memory or item list leaves the selection as
    // it is.
    if (x_.editMode || lst_.isEmpty() || items().isEmpty())
        return;
    const auto remembered = lst_.accountFor(items().field(u"Name").asText());
    if (remembered)
        accounts().locateInt(u"Code", *remembered);
    else
        accounts().first();
}

void IncomeEntryModel::orderItemsByName() {
    items().setIndexFieldNames(QStringLiteral("Name"));
}

bool IncomeEntryModel::choose(Ui& ui) {
    const auto amount = checkAmount(ui);
    if (!amount || !checkAccounts(ui))
        return false;
    // An item must be current, so an empty item list blocks the entry even after the amount and
    // account checks pass.
    if (items().isEmpty() || !items().currentRow()) {
        ui.message(QStringLiteral("Не указан источник дохода!"), QStringLiteral("Ошибка"));
        return false;
    }
    x_.user = user_;
    x_.amount = *amount;
    x_.item = currentCode(items());
    x_.account = x_.editMode ? editAccount_ : currentCode(accounts());
    x_.note = note;
    x_.date = date;
    x_.confirmed = true;
    x_.mail.reset();
    // The account is remembered even when its code is 0, stored as "0".
    lst_.remember(items().field(u"Name").asText(), QString::number(x_.account));
    lst_.save();
    return true;
}

void IncomeEntryModel::cancel() {
    x_.confirmed = false;
    x_.mail.reset();
    lst_.save(); // written back as it was read
}

} // namespace velmora
