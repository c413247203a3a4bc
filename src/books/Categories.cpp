/*
 * Ties the category table tbCat to the subcategory table tbUnCat through handlers installed at
 * construction and restored at destruction. A new category gets its code and then a first
 * subcategory named unspecifiedName(). A new subcategory takes its category's code and colour. A
 * scroll or a reload of the categories refilters the subcategories and updates the swatch. The
 * Book flags subcategoryGuard and journalEditGuard let these handlers edit rows the user may not
 * touch and tell the expense journal's delete handling to move no balance. Both insert handlers
 * return at once while InsFlag is set.
 */
#include "books/Categories.h"

#include "book/Book.h"
#include "book/Ui.h"
#include "books/ListCommands.h"
#include "books/RecordWalk.h"
#include "books/SubcategoryRepair.h"
#include "store/CodeAllocation.h"

namespace velmora {

const QString Categories::deleteCategoryQuestion = QStringLiteral(
    "Удаление категории повлечет удаление \r\nвсей информации связанной с ней!\r\nПродолжить?");
const QString Categories::cannotEditMessage =
    QStringLiteral("Данную подкатегорию нельзя редактировать!");
const QString Categories::cannotDeleteMessage =
    QStringLiteral("Данную подкатегорию нельзя удалить!");

const QString& Categories::unspecifiedName() {
    static const QString name = QString::fromUtf8(kUnspecifiedSubcategory);
    return name;
}

// The handlers are installed at once, so both tables react from construction on; the destructor
// restores them and drops the listener.
Categories::Categories(Book& book, Ui& ui) : book_(book), ui_(ui) {
    install();
}

Categories::~Categories() {
    handlers_.restore();
    book_.tbCat.removeListener(listener_);
}

void Categories::install() {
    Table& cat = book_.tbCat;
    Table& sub = book_.tbUnCat;
    handlers_.install(cat.afterInsert, [this](Table& t) { newCategory(t); });
    handlers_.install(cat.afterScroll, [this](Table&) { followCategory(); });
    handlers_.install(cat.beforeDelete, [this](Table& t) { beforeDeleteCategory(t); });
    handlers_.install(cat.afterDelete, [this](Table& t) { book_.saveTable(t); });
    handlers_.install(sub.afterInsert, [this](Table& t) { newSubcategory(t); });
    handlers_.install(sub.beforeEdit, [this](Table& t) { beforeEditSubcategory(t); });
    handlers_.install(sub.beforeDelete, [this](Table& t) { beforeDeleteSubcategory(t); });
    // A load replaces the records without a scroll.
    listener_ = cat.addListener([this](Table::Change change) {
        // The comparison skips a needless refollow when the subcategory list already shows this
        // category, e.g. filter "cat=7" while the current Code is 7; an empty category table is
        // left alone.
        if (change == Table::Change::Reset && !book_.tbCat.isEmpty() &&
            book_.tbUnCat.filter() !=
                QStringLiteral("cat=%1").arg(book_.tbCat.field(u"Code").asInt()))
            followCategory();
    });
}

void Categories::newCategory(Table& cat) {
    if (book_.InsFlag)
        return;
    // The code is taken before the subcategory insert, because that insert runs newSubcategory,
    // which copies the current category's Code and Color.
    const int code = allocateCode(cat, book_.InsFlag);
    // Its "<не указано>" subcategory; the subcategory rule gives it the next
    // code, the category and colour 0.
    Table& sub = book_.tbUnCat;
    // This insert runs newSubcategory, which sets lastSubcategory_ to the new code, or leaves it 0
    // when it made no row; only a non-zero code is renamed and tied to `code`.
    sub.insert();
    if (lastSubcategory_ != 0) {
        // The guard lets beforeEditSubcategory accept the edit; with the filter off and Code
        // order, the new row is found even when the current filter hides it.
        FlagGuard guard(book_.subcategoryGuard);
        sub.setFiltered(false);
        sub.setIndexFieldNames(QStringLiteral("Code"));
        if (sub.locateInt(u"Code", lastSubcategory_) && sub.edit()) {
            sub.field(u"Name").setText(unspecifiedName());
            sub.field(u"Cat").setInt(code);
            sub.post();
        }
        sub.setFiltered(true);
    }
    cat.last();
}

void Categories::newSubcategory(Table& sub) {
    // This is reset first so that every early return reports no new subcategory to newCategory and
    // to the import's readLines.
    lastSubcategory_ = 0;
    if (book_.InsFlag)
        return;
    Table& cat = book_.tbCat;
    if (!hasCurrent(cat)) {
        sub.cancel(); // no category: the blank row is not kept either
        return;
    }
    const int catCode = cat.field(u"Code").asInt();
    // A category without a colour gives its new subcategory 0, not white.
    const int color = cat.field(u"Color").isNull() ? 0 : cat.field(u"Color").asInt();
    int code = 0;
    {
        FlagGuard guard(book_.subcategoryGuard);
        code = allocateCode(sub, book_.InsFlag, {false, [catCode, color](Table& t) {
                                                     t.field(u"Cat").setInt(catCode);
                                                     t.field(u"Color").setInt(color);
                                                 }});
        sub.setFiltered(true);
    }
    sub.last();
    lastSubcategory_ = code;
}

void Categories::followCategory() {
    // While a report runs, the list is neither refiltered nor is the swatch changed.
    if (book_.reportRunning)
        return;
    Table& cat = book_.tbCat;
    if (!hasCurrent(cat)) {
        setSwatch(WhiteColor);
        return;
    }
    // For example, category Code 12 gives the subcategory filter "cat=12".
    book_.tbUnCat.setFilter(QStringLiteral("cat=%1").arg(cat.field(u"Code").asInt()));
    setSwatch(cat.field(u"Color").isNull() ? WhiteColor : cat.field(u"Color").asInt());
}

void Categories::setSwatch(int color) {
    swatch_ = color;
    if (swatchChanged)
        swatchChanged(color);
}

void Categories::chooseColor() {
    Table& cat = book_.tbCat;
    Table& sub = book_.tbUnCat;
    if (!hasCurrent(cat))
        return;
    cat.checkBrowseMode();
    const int catCode = cat.field(u"Code").asInt();
    const bool had = !cat.field(u"Color").isNull();
    if (const std::optional<int> chosen =
            ui_.chooseColor(had ? cat.field(u"Color").asInt() : WhiteColor)) {
        cat.edit();
        cat.field(u"Color").setInt(*chosen);
        cat.post();
        setSwatch(*chosen);
    }
    // The subcategories are recoloured even when the dialog was cancelled, with whatever colour
    // the category now has; a category with no colour recolours none.
    if (sub.isEmpty())
        return;
    const bool colored = !cat.field(u"Color").isNull();
    const int color = cat.field(u"Color").asInt();
    // The current subcategory's code is remembered so that the cursor can return to it after the
    // walk has moved it to the end.
    const int remembered = sub.field(u"Code").asInt();
    {
        // The guard lets beforeEditSubcategory accept edits to the unspecified row as well.
        FlagGuard guard(book_.subcategoryGuard);
        sub.first();
        while (!sub.eof()) {
            // Only this category's rows, whatever the list's filter is.
            if (colored && sub.field(u"Cat").asInt() == catCode) {
                sub.edit();
                sub.field(u"Color").setInt(color);
                sub.post();
            }
            sub.next();
        }
    }
    sub.locateInt(u"Code", remembered);
}

void Categories::beforeEditSubcategory(Table& sub) {
    // Edits made by this code under the guard skip the check; a user edit of the unspecified row
    // is refused with a message and an Abort.
    if (book_.subcategoryGuard)
        return;
    if (sub.field(u"Name").asText() == unspecifiedName()) {
        RunMsg(ui_, cannotEditMessage);
        throw Abort();
    }
}

void Categories::beforeDeleteSubcategory(Table& sub) {
    // During an import nothing is protected and nothing cascades.
    if (isAuto)
        return;
    if (!book_.subcategoryGuard && sub.field(u"Name").asText() == unspecifiedName()) {
        RunMsg(ui_, cannotDeleteMessage);
        throw Abort();
    }
    // When a category delete already holds journalEditGuard, it has removed the expenses itself,
    // so there are none left to relink.
    if (book_.journalEditGuard)
        return;
    // The subcategory's expenses keep their category, amount and account
    // and lose only the subcategory: 0 matches none.
    const int code = sub.field(u"Code").asInt();
    Table& rash = book_.tbRash;
    FlagGuard guard(book_.journalEditGuard);
    // Setting UnCatPoint to 0 takes each record out of the filter "UnCatPoint=code", which
    // setIntWhere relies on to end its walk.
    setIntWhere(rash, QStringLiteral("UnCatPoint=%1").arg(code), QStringLiteral("UnCatPoint"), 0);
    rash.last();
}

void Categories::beforeDeleteCategory(Table& cat) {
    if (isAuto)
        return;
    // A "no" answer throws Abort, which stops the delete before anything is changed.
    if (!ui_.askYesNo(deleteCategoryQuestion, QStringLiteral("Предупреждение")))
        throw Abort();
    const int code = cat.field(u"Code").asInt();
    // The category's expenses go without moving any balance: the guard
    // tells the journal's own delete handling so.
    FlagGuard journal(book_.journalEditGuard);
    deleteWhere(book_.tbRash, QStringLiteral("CatPont=%1").arg(code));
    Table& sub = book_.tbUnCat;
    // The subcategories are filtered to this category and removed one by one from the top; a
    // refused remove ends the loop so that it cannot spin on the same row.
    sub.setFilter(QStringLiteral("cat=%1").arg(code));
    sub.setFiltered(true);
    // With subcategoryGuard set, the unspecified row is deleted as well. journalEditGuard, still
    // held, makes each subcategory delete skip relinking expenses that are already gone.
    FlagGuard subs(book_.subcategoryGuard);
    while (!sub.isEmpty()) {
        sub.first();
        if (!sub.remove())
            break;
    }
}

void Categories::searchCategory() {
    searchByName(ui_, book_.tbCat, QStringLiteral("Поиск наименования категории:"));
}

void Categories::searchSubcategory() {
    searchByName(ui_, book_.tbUnCat, QStringLiteral("Поиск наименования подкатегории:"));
}

void Categories::refreshCategories() {
    refreshList(book_, book_.tbCat);
}

void Categories::refreshSubcategories() {
    refreshList(book_, book_.tbUnCat);
}

void Categories::orderCategories(const QString& field) {
    orderList(ui_, book_.tbCat, field);
}

void Categories::orderSubcategories(const QString& field) {
    orderList(ui_, book_.tbUnCat, field);
}

std::optional<int> Categories::rowColor(size_t row) const {
    const Table& cat = book_.tbCat;
    const int f = cat.fieldIndex(u"Color");
    // A null colour or a running report gives the default look; `row` is a physical row index of
    // tbCat.
    if (book_.reportRunning || cat.isNullAt(row, f))
        return std::nullopt;
    return cat.intAt(row, f);
}

bool Categories::repair() {
    return repairSubcategories(book_);
}

} // namespace velmora
