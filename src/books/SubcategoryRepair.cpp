#include "books/SubcategoryRepair.h"

#include "book/Book.h"
#include "book/FlagGuard.h"

namespace velmora {

bool repairSubcategories(Book& book) {
    Table& sub = book.tbUnCat;
    Table& cat = book.tbCat;
    if (sub.totalRecordCount() <= 4)
        return false;
    const Table::ViewState saved = sub.saveView();
    const QString unspecified = QString::fromUtf8(kUnspecifiedSubcategory);
    sub.setFiltered(false);
    sub.setFilter(QStringLiteral("Name='%1'").arg(unspecified));
    sub.setFiltered(true);
    const int named = sub.recordCount();
    sub.setFiltered(false);
    sub.setFilter(saved.filter);
    sub.setFiltered(saved.filtered);
    if (named >= 2)
        return false;

    FlagGuard guard(book.subcategoryGuard);
    cat.first();
    while (!cat.eof()) {
        const int before = sub.totalRecordCount();
        sub.insert(); // the table's own rule gives Code, Cat and Colour
        sub.checkBrowseMode();
        // Name the row just made, the one with the highest code, and no
        // other: a rule that made nothing must not rename an existing row.
        if (sub.totalRecordCount() > before) {
            sub.setFiltered(false);
            sub.setIndexFieldNames(QStringLiteral("Code"));
            sub.last();
            if (sub.edit()) {
                sub.field(u"Name").setText(unspecified);
                sub.post();
            }
        }
        cat.next();
    }
    sub.setIndexFieldNames(QStringLiteral("Name"));
    cat.first();
    sub.setFilter(saved.filter);
    sub.setFiltered(saved.filtered);
    return true;
}

} // namespace velmora
