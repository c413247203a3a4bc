#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

// The entry dialogs remember, per category (or income item), the account
// last used with it: a text file of line pairs, a name then an account code.
class MemoryList {
public:
    // Reads the file, creating it empty when it is missing.
    void load(const QString& path);
    bool save() const;

    const QStringList& lines() const { return lines_; }
    bool isEmpty() const { return lines_.isEmpty(); }
    // The account code remembered for `name`: nothing when the name is not
    // there, when no line follows it or when that line is not a number.
    std::optional<int> accountFor(const QString& name) const;
    // Drops every pair of `name` and appends the new pair at the end.
    void remember(const QString& name, const QString& accountCode);

private:
    qsizetype indexOfName(const QString& name) const;

    QString path_;
    QStringList lines_;
};

} // namespace velmora
