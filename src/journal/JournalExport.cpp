#include "journal/JournalExport.h"

#include "journal/TextFile.h"
#include "store/AtomicFile.h"
#include "store/Table.h"

#include <QFile>

namespace velmora {

namespace {

QString valueText(Table& t, size_t row, int field, const QLocale& locale) {
    const FieldDef& def = t.fieldDefs()[size_t(field)];
    if (def.kind == FieldKind::Lookup)
        return t.textAt(row, field);
    if (t.isNullAt(row, field))
        return QString();
    switch (def.type) {
    case FieldType::Date:
        return locale.toString(t.dateAt(row, field), QLocale::ShortFormat);
    case FieldType::Money:
        return t.moneyAt(row, field).toString(locale);
    case FieldType::Integer:
        return QString::number(t.intAt(row, field));
    default:
        return t.textAt(row, field);
    }
}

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
    const int n = journal.recordCount();
    for (int p = 0; p < n && ok; ++p) {
        const size_t row = journal.rowAtPos(p);
        for (int f = 0; f < fields; ++f) {
            if (f > 0)
                chunk += sep;
            chunk += valueText(journal, row, f, locale);
        }
        chunk += QStringLiteral("\r\n");
        if (chunk.size() > (1 << 20)) {
            ok = out.write(textfile::encode(chunk)) >= 0;
            chunk.clear();
        }
    }
    if (ok && !chunk.isEmpty())
        ok = out.write(textfile::encode(chunk)) >= 0;
    ok = out.flush() && ok;
    out.close();
    journal.last();
    if (!ok) {
        QFile::remove(tmp);
        return false;
    }
    return commitTempFile(tmp, path);
}

} // namespace velmora
