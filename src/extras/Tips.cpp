#include "extras/Tips.h"

#include "book/Book.h"
#include "store/CodeAllocation.h"
#include "store/TableFile.h"

#include <QFile>

namespace velmora {

namespace {

const QString Unseen = QStringLiteral("Viewed=false");

} // namespace

Tips::Tips(Book& book) : book_(book) {
    defineTable(tbS);
    // A new tip is unseen, so it comes up in the current round.
    installCodeAllocation(tbS, book_.InsFlag,
                          {true, [](Table& t) { t.field(u"Viewed").setBool(false); }});
    // The editor's grid speaks Russian: "Да" and "Нет", as the other grids.
    tbS.setOnGetText(u"Viewed", [](Table& t, std::optional<size_t> row) {
        const int f = t.fieldIndex(u"Viewed");
        if (row)
            return t.isNullAt(*row, f) ? QString() : yesNoText(t.boolAt(*row, f));
        return t.field(f).isNull() ? QString() : yesNoText(t.field(f).asBool());
    });
    tbS.setOnSetText(u"Viewed", [](Field f, const QString& text) {
        f.setBool(text.trimmed().compare(QStringLiteral("Да"), Qt::CaseInsensitive) == 0);
    });
}

void Tips::defineTable(Table& table) {
    table.addField(QStringLiteral("Code"), FieldType::Integer);
    table.addField(QStringLiteral("Caption"), FieldType::Text, 200);
    table.addField(QStringLiteral("Memo"), FieldType::Memo);
    table.addField(QStringLiteral("Viewed"), FieldType::Bool);
    table.setIndexFieldNames(QStringLiteral("Code"));
}

void Tips::load() {
    const QString path = book_.dataPath(QString::fromLatin1(FileName));
    tried_ = true;
    loaded_ = false;
    damaged_ = false;
    if (!QFile::exists(path))
        return;
    try {
        tablefile::load(tbS, path);
        loaded_ = true;
    } catch (const TableError&) {
        damaged_ = true;
    }
    // A tip stored without a mark has not been seen.
    tbS.setFiltered(false);
    for (const size_t row : tbS.liveRows())
        if (tbS.isNullAt(row, tbS.fieldIndex(u"Viewed")) && tbS.moveToRow(row) && tbS.edit()) {
            tbS.field(u"Viewed").setBool(false);
            tbS.post();
        }
    tbS.first();
}

void Tips::showAtStart(TipsWindow& window) {
    if (!IsSovetShow)
        return;
    if (!tried_)
        load();
    // A book without tips shows no empty window at start.
    if (tbS.totalRecordCount() == 0)
        return;
    open();
    window.showTips(*this);
    close();
}

void Tips::showOnRequest(TipsWindow& window) {
    IsSovetShow = true;
    if (!tried_)
        load();
    open();
    window.showTips(*this);
    close();
}

void Tips::open() {
    tbS.checkBrowseMode();
    tbS.setFilter(Unseen);
    tbS.setFiltered(true);
    tbS.first();
    if (!tbS.isEmpty())
        return;
    // Every tip has been seen: a new round.
    tbS.setFiltered(false);
    tbS.disableControls();
    for (tbS.first(); !tbS.eof(); tbS.next())
        if (tbS.edit()) {
            tbS.field(u"Viewed").setBool(false);
            tbS.post();
        }
    tbS.enableControls();
    tbS.first();
}

QString Tips::caption() {
    return hasTip() ? tbS.field(u"Caption").asText() : QString();
}

QString Tips::memo() {
    return hasTip() ? tbS.field(u"Memo").asText() : QString();
}

void Tips::markShown() {
    if (tbS.isEmpty() || !tbS.edit())
        return;
    tbS.field(u"Viewed").setBool(true);
    tbS.post();
}

void Tips::next() {
    tbS.checkBrowseMode();
    if (tbS.isEmpty())
        return;
    markShown();
    tbS.setFilter(Unseen);
    tbS.setFiltered(true);
    tbS.first();
}

bool Tips::close() {
    IsSovetShow = !dontShow;
    tbS.checkBrowseMode();
    markShown();
    return save();
}

void Tips::showAll() {
    tbS.checkBrowseMode();
    tbS.setFiltered(false);
    tbS.first();
}

bool Tips::save() {
    // Nothing is written over a book that did not load, nor over a tips
    // file that could not be read (its tips would be lost).
    if (book_.loadFailed || damaged_)
        return false;
    try {
        tablefile::save(tbS, book_.dataPath(QString::fromLatin1(FileName)));
        return true;
    } catch (const TableError&) {
        return false;
    }
}

} // namespace velmora
