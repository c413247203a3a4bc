#include "journal/MemoryList.h"

#include "book/TextFile.h"
#include "books/ListImport.h"

#include <QFile>

namespace velmora {

void MemoryList::load(const QString& path) {
    path_ = path;
    lines_.clear();
    if (!QFile::exists(path)) {
        textfile::writeLines(path, {});
        return;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // A list written on another system may be in its 8-bit code page:
    // read it as an imported list is read (UTF-8 when it is valid UTF-8),
    // so that the names survive being written back.
    lines_ = decodeImportText(f.readAll()).split(QLatin1Char('\n'));
    for (QString& l : lines_)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    if (!lines_.isEmpty() && lines_.last().isEmpty())
        lines_.removeLast();
}

bool MemoryList::save() const {
    return textfile::writeLines(path_, lines_);
}

// Names sit on the even lines; an account code that happens to equal a name
// must not be taken for one.
qsizetype MemoryList::indexOfName(const QString& name) const {
    for (qsizetype i = 0; i < lines_.size(); i += 2)
        if (lines_[i] == name)
            return i;
    return -1;
}

std::optional<int> MemoryList::accountFor(const QString& name) const {
    const qsizetype i = indexOfName(name);
    if (i < 0 || i + 1 >= lines_.size())
        return std::nullopt;
    bool ok = false;
    const int code = lines_[i + 1].trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return code;
}

void MemoryList::remember(const QString& name, const QString& accountCode) {
    // Every pair of the name goes: a list edited by hand may hold two, and
    // the first one left would hide the new account.
    for (qsizetype i = indexOfName(name); i >= 0; i = indexOfName(name))
        lines_.remove(i, std::min<qsizetype>(2, lines_.size() - i));
    // A list cut short after a name (a line lost elsewhere) would put this
    // name on an account's line, where it is never found again.
    if (lines_.size() % 2 != 0)
        lines_ << QString();
    lines_ << name << accountCode;
}

} // namespace velmora
