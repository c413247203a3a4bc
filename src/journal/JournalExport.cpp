/*
 * Writes a table's records, in its shown order and filter, as "; "-separated CRLF lines. A
 * ColumnText per field turns values into text, and exportJournal gathers the header and rows into
 * one buffer that is encoded and written to a temporary file whenever it passes 2^20 characters.
 * Only a fully written and flushed temporary file goes to commitTempFile; on any write or flush
 * failure the temporary file is removed and false is returned.
 */
#include "journal/JournalExport.h"

#include "book/TextFile.h"
#include "store/AtomicFile.h"
#include "store/Table.h"

#include <QFile>
#include <unordered_map>
#include <vector>

namespace velmora {

namespace {

// One column of the file: how its values are turned into text. Looked-up
// texts and dates repeat a great deal in a journal, so each is formatted
// once per distinct key.
class ColumnText {
public:
    // A lookup field gets its text through the key field named in its definition, so the key's
    // index is resolved once here rather than once per row.
    ColumnText(Table& t, int field, const QLocale& locale) : t_(t), field_(field), locale_(locale) {
        const FieldDef& def = t.fieldDefs()[size_t(field)];
        type_ = def.type;
        lookup_ = def.kind == FieldKind::Lookup;
        if (lookup_)
            key_ = t.fieldIndex(def.keyField);
    }

    QString text(size_t row) {
        if (lookup_) {
            if (key_ < 0 || t_.isNullAt(row, key_))
                return QString();
            // The cache is keyed by the key value, not by the row: with 30 distinct categories
            // over a million rows, textAt runs only 30 times.
            const int64_t key = t_.intAt(row, key_);
            auto it = cache_.find(key);
            if (it == cache_.end())
                it = cache_.emplace(key, t_.textAt(row, field_)).first;
            return it->second;
        }
        if (t_.isNullAt(row, field_))
            return QString();
        switch (type_) {
        case FieldType::Date: {
            const QDate d = t_.dateAt(row, field_);
            // Dates share the cache through their Julian day; since a lookup column returns
            // earlier, one column's cache never mixes keys and days.
            auto it = cache_.find(d.toJulianDay());
            if (it == cache_.end())
                it = cache_.emplace(d.toJulianDay(), locale_.toString(d, QLocale::ShortFormat))
                         .first;
            return it->second;
        }
        case FieldType::Money:
            return t_.moneyAt(row, field_).toString(locale_);
        case FieldType::Integer:
            return QString::number(t_.intAt(row, field_));
        default:
            return t_.textAt(row, field_);
        }
    }

private:
    Table& t_;
    int field_;
    const QLocale& locale_;
    FieldType type_ = FieldType::Text;
    bool lookup_ = false;
    // Stays -1 for stored fields; a negative index gives every lookup row empty text.
    int key_ = -1;
    std::unordered_map<int64_t, QString> cache_;
};

} // namespace

bool exportJournal(Table& journal, const QString& path, const QLocale& locale) {
    journal.checkBrowseMode();
    const QString sep = QStringLiteral("; ");
    const int fields = int(journal.fieldDefs().size());
    QString chunk;
    for (int f = 0; f < fields; ++f) {
        if (f > 0)
            chunk += sep;
        chunk += journal.fieldDefs()[size_t(f)].name;
    }
    chunk += QStringLiteral("\r\n");

    // A million records make a file of about a hundred megabytes: it is
    // written in pieces to a temporary file that then replaces the old one.
    const QString tmp = path + QStringLiteral(".tmp");
    QFile out(tmp);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool ok = true;
    std::vector<ColumnText> columns;
    for (int f = 0; f < fields; ++f)
        columns.emplace_back(journal, f, locale);
    const int n = journal.recordCount();
    // Once a write fails, the loop stops and no further rows are formatted.
    for (int p = 0; p < n && ok; ++p) {
        const size_t row = journal.rowAtPos(p);
        for (int f = 0; f < fields; ++f) {
            if (f > 0)
                chunk += sep;
            chunk += columns[size_t(f)].text(row);
        }
        chunk += QStringLiteral("\r\n");
        if (chunk.size() > (1 << 20)) {
            ok = out.write(textfile::encode(chunk)) >= 0;
            chunk.clear();
        }
    }
    if (ok && !chunk.isEmpty())
        ok = out.write(textfile::encode(chunk)) >= 0;
    // The flush runs even after a failed write, and its result is combined with ok so that either
    // failure removes the temporary file.
    ok = out.flush() && ok;
    out.close();
    // The journal is moved to its last record whether or not the export succeeded.
    journal.last();
    if (!ok) {
        QFile::remove(tmp);
        return false;
    }
    return commitTempFile(tmp, path);
}

} // namespace velmora
