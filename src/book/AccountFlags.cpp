/*
 * Keeps the accounts' `_a` flags in a line file outside the accounts table, one line per account:
 * its Code, a bar, then the flag value. The file is read as UTF-8 and written atomically with LF
 * endings. prepareNACount builds the lines from the accounts table, and setNACount applies them
 * back. Each of the two saves the table's view before walking the records and restores it
 * afterwards.
 */
#include "book/AccountFlags.h"

#include "store/AtomicFile.h"
#include "store/Table.h"

#include <QFile>

namespace velmora {

std::optional<QStringList> readAccountFlagFile(const QString& path) {
    QFile f(path);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Splitting on LF and then chopping a trailing CR reads both LF and CRLF files; a final
    // newline leaves one empty last element, which is dropped below.
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool writeAccountFlagFile(const QString& path, const QStringList& lines) {
    QByteArray data;
    for (const QString& l : lines) {
        data += l.toUtf8();
        data += '\n';
    }
    return writeFileAtomically(path, data);
}

QStringList prepareNACount(Table& counts) {
    QStringList lines;
    const int code = counts.fieldIndex(u"Code");
    const int flag = counts.fieldIndex(u"_a");
    // Every account in the current order, the filter ignored; nothing moves.
    const Table::ViewState saved = counts.saveView();
    const auto current = counts.currentRow();
    counts.disableControls();
    counts.setFiltered(false);
    for (int p = 0; p < counts.recordCount(); ++p) {
        const size_t row = counts.rowAtPos(p);
        // An empty flag is written as "0", so every line has a value after its bar.
        const QString a = counts.isNullAt(row, flag) ? QStringLiteral("0") : QString::number(counts.intAt(row, flag));
        lines << counts.textAt(row, code) + QLatin1Char('|') + a;
    }
    counts.restoreView(saved);
    // The record that was current is found again by its Code; this is skipped when there was none
    // or its Code is empty.
    if (current && !counts.isNullAt(*current, code))
        counts.locateInt(u"Code", counts.intAt(*current, code));
    counts.enableControls();
    return lines;
}

void setNACount(Table& counts, const QStringList& lines) {
    const Table::ViewState saved = counts.saveView();
    counts.disableControls();
    // The first pass sets 0 on every record the current view shows, so an account with no "1" line
    // ends up cleared.
    counts.first();
    while (!counts.eof()) {
        counts.edit();
        counts.field(u"_a").setInt(0);
        counts.post();
        counts.next();
    }
    for (const QString& line : lines) {
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        // Only the character right after the first bar counts: "12|1" and "12|10" set the flag,
        // while "12|0", "12|" and "12" do not.
        if (bar < 0 || bar + 1 >= line.size() || line[bar + 1] != QLatin1Char('1'))
            continue;
        bool ok = false;
        // The code is trimmed before parsing, so " 12 |1" matches account 12; a line whose code is
        // not a number is skipped.
        const int code = line.left(bar).trimmed().toInt(&ok);
        if (!ok)
            continue;
        // Each listed code narrows the filter to that account and edits the record found; the view
        // saved at the start is restored after the last line.
        counts.setFilter(QStringLiteral("Code=%1").arg(code));
        counts.setFiltered(true);
        if (!counts.isEmpty()) {
            counts.edit();
            counts.field(u"_a").setInt(1);
            counts.post();
        }
    }
    counts.restoreView(saved);
    counts.enableControls();
}

} // namespace velmora
