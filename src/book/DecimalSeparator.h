#pragma once

#include <QChar>

namespace velmora {

// The system's decimal separator, taken once at start (the first call) and
// kept for the whole run, as amount fields and mail parsing expect.
QChar decimalSeparator();
// Takes it again from the default locale (start of the program, tests).
void initDecimalSeparator();

} // namespace velmora
