/*
 * Reads and writes the MainForm section of a small INI file that holds the plans page layout.
 * parse splits the text into sections of key/value entries plus other lines, with a nameless first
 * section for lines before any header. readIniFile looks values up without regard to case and
 * keeps IniLayout's defaults for missing or unparsable keys. writeIniFile parses the existing file
 * again, updates or appends each key from keysOf in MainForm and writes every section back, so
 * other sections, comments and unknown keys are kept.
 */
#include "book/SettingsIni.h"

#include "store/AtomicFile.h"

#include <QFile>
#include <QStringList>
#include <utility>
#include <vector>

namespace velmora {

namespace {

const QString Section = QStringLiteral("MainForm");

struct IniSection {
    QString name;
    std::vector<std::pair<QString, QString>> entries;
    QStringList other; // comments and lines without "=", kept as they were
};

std::vector<IniSection> parse(const QByteArray& bytes) {
    // Slot 0 takes lines before any header and stays nameless, so sections.back() always exists.
    std::vector<IniSection> sections(1); // lines before the first section header
    for (const QString& raw : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        // Trimming also drops a trailing carriage return, so CRLF files parse like LF ones.
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections.push_back({line.mid(1, line.size() - 2).trimmed(), {}, {}});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A key needs at least one character before '='. "  Rate = 5 " gives ("Rate", "5"), while
        // "=5" and lines starting with ';' become other lines, and blank lines are dropped.
        if (eq > 0 && !line.startsWith(QLatin1Char(';')))
            sections.back().entries.emplace_back(line.left(eq).trimmed(),
                                                 line.mid(eq + 1).trimmed());
        else if (!line.isEmpty())
            sections.back().other << line;
    }
    return sections;
}

IniSection* findSection(std::vector<IniSection>& sections, const QString& name) {
    // The first section whose name matches, in any letter case, wins; later duplicates are left
    // untouched.
    for (IniSection& s : sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const QString* findValue(const IniSection& s, const QString& key) {
    for (const auto& [k, v] : s.entries)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

void setValue(IniSection& s, const QString& key, const QString& value) {
    for (auto& [k, v] : s.entries)
        if (k.compare(key, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    s.entries.emplace_back(key, value);
}

QString columnKey(const char* grid, int column) {
    // grdPlanRash and column 2 give "grdPlanRash.Columns-2".
    return QStringLiteral("%1.Columns-%2").arg(QLatin1String(grid)).arg(column);
}

// Every key of the layout with its text, in the order they are written.
std::vector<std::pair<QString, QString>> keysOf(const IniLayout& l) {
    // readIniFile looks up the same key texts, so what is written reads back.
    std::vector<std::pair<QString, QString>> keys;
    keys.emplace_back(QStringLiteral("pPlanRash.Height"), QString::number(l.pPlanRashHeight));
    for (int c = 0; c < IniLayout::PlanColumns; ++c)
        keys.emplace_back(columnKey("grdPlanRash", c), QString::number(l.grdPlanRash[size_t(c)]));
    for (int c = 0; c < IniLayout::PlanColumns; ++c)
        keys.emplace_back(columnKey("grdDohodPlan", c), QString::number(l.grdDohodPlan[size_t(c)]));
    keys.emplace_back(QStringLiteral("tbRashPlan.IndexFieldNames"), l.tbRashPlanIndex);
    keys.emplace_back(QStringLiteral("tbDohodPlan.IndexFieldNames"), l.tbDohodPlanIndex);
    keys.emplace_back(QStringLiteral("RateServer"), l.rateServer);
    keys.emplace_back(QStringLiteral("UpdateServer"), l.updateServer);
    return keys;
}

} // namespace

IniLayout readIniFile(const QString& path) {
    IniLayout l;
    QFile f(path);
    // A missing or unreadable file, or one without MainForm, gives IniLayout's defaults.
    if (!f.open(QIODevice::ReadOnly))
        return l;
    std::vector<IniSection> sections = parse(f.readAll());
    const IniSection* s = findSection(sections, Section);
    if (!s)
        return l;
    auto readInt = [s](const QString& key, int& target) {
        if (const QString* v = findValue(*s, key)) {
            bool ok = false;
            const int n = v->toInt(&ok);
            // A non-numeric value such as "wide" leaves the default in place.
            if (ok)
                target = n;
        }
    };
    auto readText = [s](const QString& key, QString& target) {
        if (const QString* v = findValue(*s, key))
            target = *v;
    };
    readInt(QStringLiteral("pPlanRash.Height"), l.pPlanRashHeight);
    for (int c = 0; c < IniLayout::PlanColumns; ++c) {
        readInt(columnKey("grdPlanRash", c), l.grdPlanRash[size_t(c)]);
        readInt(columnKey("grdDohodPlan", c), l.grdDohodPlan[size_t(c)]);
    }
    readText(QStringLiteral("tbRashPlan.IndexFieldNames"), l.tbRashPlanIndex);
    readText(QStringLiteral("tbDohodPlan.IndexFieldNames"), l.tbDohodPlanIndex);
    readText(QStringLiteral("RateServer"), l.rateServer);
    readText(QStringLiteral("UpdateServer"), l.updateServer);
    return l;
}

bool writeIniFile(const QString& path, const IniLayout& layout) {
    std::vector<IniSection> sections;
    QFile f(path);
    // When the file cannot be read, writing starts from one empty nameless section.
    if (f.open(QIODevice::ReadOnly))
        sections = parse(f.readAll());
    else
        sections.resize(1);
    IniSection* s = findSection(sections, Section);
    if (!s) {
        // A missing MainForm section is appended after all existing sections.
        sections.push_back({Section, {}, {}});
        s = &sections.back();
    }
    for (const auto& [key, value] : keysOf(layout))
        setValue(*s, key, value);

    QString text;
    for (const IniSection& sec : sections) {
        // An empty leading section is skipped, so a fresh file starts with its header and not a
        // blank line.
        if (sec.name.isEmpty() && sec.entries.empty() && sec.other.isEmpty())
            continue;
        // A blank line separates sections. Inside a section, other lines are written before the
        // entries, so their original interleaving is lost.
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        if (!sec.name.isEmpty())
            text += QLatin1Char('[') + sec.name + QStringLiteral("]\n");
        for (const QString& line : sec.other)
            text += line + QLatin1Char('\n');
        for (const auto& [k, v] : sec.entries)
            text += k + QLatin1Char('=') + v + QLatin1Char('\n');
    }
    // The whole text replaces the file through writeFileAtomically, whose result is returned.
    return writeFileAtomically(path, text.toUtf8());
}

} // namespace velmora
