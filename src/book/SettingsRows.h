#pragma once

#include <QString>

namespace velmora {

class Table;

// One settings row as read from the settings table. A value that is empty in
// the row reads as -1, -1.0, false or empty text.
struct IniParam {
    bool found = false;
    int PInt = -1;
    QString PStr;
    bool PBool = false;
    double PReal = -1.0;
};

// Reads the row named `name`: the table's filter is switched on with
// "Name='<name>'" and the first visible row is read. The filter stays set.
IniParam GetIniParam(Table& tbSets, const QString& name);

// Writes all four values of the row named `name`, adding the row when the
// table has none of exactly that name.
void SetIniParam(Table& tbSets, const QString& name, int PInt, const QString& PStr, bool PBool,
                 double PReal);

// The stored form of the start-up password (the row PWDIn): every character
// code XOR 5. The same call turns it back.
QString scramblePassword(const QString& text);

} // namespace velmora
