/*
 * A combo box listing tbUsers' names with their codes as item data, kept in step with the shared
 * UserChoice. It rebuilds on any tbUsers change other than a cursor move, reselects its item when
 * the choice or tbUs changes, and turns a pick by the user into choose. The three listener ids are
 * kept so the destructor can unregister each of them.
 */
#include "book/ui/UserComboBox.h"

#include "book/Book.h"
#include "book/UserChoice.h"

#include <QSignalBlocker>

namespace velmora {

UserComboBox::UserComboBox(Book& book, UserChoice& choice, QWidget* parent)
    : QComboBox(parent), book_(book), choice_(choice) {
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setMinimumContentsLength(12);
    rebuild();
    // Names typed into the users list, new and deleted users show at once.
    tableListener_ = book_.tbUsers.addListener([this](Table::Change change) {
        // A mere cursor move in tbUsers does not rebuild, so walking the users table leaves the
        // list alone.
        if (change != Table::Change::Current)
            rebuild();
    });
    choiceListener_ = choice_.addListener([this](int) { showChoice(); });
    // The start sets and restores the choice in its table directly.
    choiceTableListener_ = book_.tbUs.addListener([this](Table::Change change) {
        if (change != Table::Change::Current)
            showChoice();
    });
    // activated is emitted only for a pick by the user, not for setCurrentIndex, so the box's own
    // reselection never calls choose back.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            choice_.choose(itemData(index).toInt());
    });
}

UserComboBox::~UserComboBox() {
    book_.tbUsers.removeListener(tableListener_);
    book_.tbUs.removeListener(choiceTableListener_);
    choice_.removeListener(choiceListener_);
}

int UserComboBox::shownCode() const {
    return currentIndex() < 0 ? 0 : currentData().toInt();
}

void UserComboBox::rebuild() {
    // Blocked so that clear and addItem do not emit currentIndexChanged to outside connections
    // while the list is half built.
    const QSignalBlocker quiet(this);
    clear();
    Table& users = book_.tbUsers;
    const int code = users.fieldIndex(u"Code");
    const int name = users.fieldIndex(u"Name");
    for (int pos = 0; pos < users.recordCount(); ++pos) {
        const size_t row = users.rowAtPos(pos);
        // Rows without a Code are left out, since a null code could not be chosen.
        if (users.isNullAt(row, code))
            continue;
        addItem(users.textAt(row, name), users.intAt(row, code));
    }
    showChoice();
}

void UserComboBox::showChoice() {
    const QSignalBlocker quiet(this);
    // findData gives -1 when the chosen code is not listed, for example 0 with nothing chosen,
    // which shows an empty box and makes shownCode return 0.
    setCurrentIndex(findData(choice_.code()));
}

} // namespace velmora
