#include "journal/MemoryList.h"

#include "book/TextFile.h"

#include <QFile>

namespace velmora {

void MemoryList::load(const QString& path) {
    path_ = path;
    lines_.clear();
    if (!QFile::exists(path)) {
        textfile::writeLines(path, {});
        return;
    }
    if (const auto lines = textfile::readLines(path))
        lines_ = *lines;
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
    const qsizetype i = indexOfName(name);
    if (i >= 0)
        lines_.remove(i, std::min<qsizetype>(2, lines_.size() - i));
    lines_ << name << accountCode;
}

} // namespace velmora
