#include "book/SettingsRows.h"

#include "store/Table.h"

namespace velmora {

namespace {

QString quoted(const QString& name) {
    return QStringLiteral("Name='") + name + QLatin1Char('\'');
}

// Moves to the row whose Name is exactly `name`. The quick search matches a
// beginning of the name, ignoring case, so "cbRep" may land on "cbRepSave";
// then the rows are looked through for the exact name, so that a second
// write of the same setting updates its row instead of adding a shadow row
// that reads would never see.
bool moveToExactRow(Table& t, const QString& name) {
    if (t.locate(u"Name", name) && t.field(u"Name").asText() == name)
        return true;
    const int f = t.fieldIndex(u"Name");
    for (int pos = 0; pos < t.recordCount(); ++pos) {
        const size_t row = t.rowAtPos(pos);
        if (!t.isNullAt(row, f) && t.textAt(row, f) == name)
            return t.setRecNo(pos + 1);
    }
    return false;
}

} // namespace

IniParam GetIniParam(Table& tbSets, const QString& name) {
    tbSets.setFilter(quoted(name));
    tbSets.setFiltered(true);
    IniParam p;
    if (tbSets.isEmpty())
        return p;
    tbSets.first();
    p.found = true;
    const Field i = tbSets.field(u"IntegerValue");
    const Field r = tbSets.field(u"RealValue");
    const Field b = tbSets.field(u"BooleanValue");
    const Field s = tbSets.field(u"StringValue");
    p.PInt = i.isNull() ? -1 : i.asInt();
    p.PReal = r.isNull() ? -1.0 : r.asReal();
    p.PBool = b.isNull() ? false : b.asBool();
    p.PStr = s.asText();
    return p;
}

void SetIniParam(Table& tbSets, const QString& name, int PInt, const QString& PStr, bool PBool,
                 double PReal) {
    tbSets.setFiltered(false);
    if (moveToExactRow(tbSets, name))
        tbSets.edit();
    else
        tbSets.insert();
    tbSets.field(u"Name").setText(name);
    tbSets.field(u"IntegerValue").setInt(PInt);
    tbSets.field(u"StringValue").setText(PStr);
    tbSets.field(u"BooleanValue").setBool(PBool);
    tbSets.field(u"RealValue").setReal(PReal);
    tbSets.post();
}

QString scramblePassword(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        c = QChar(char16_t(c.unicode() ^ 5));
    return out;
}

} // namespace velmora
