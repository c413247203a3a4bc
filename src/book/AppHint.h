#pragma once

#include <QString>

namespace velmora {

// The text the status line shows for a control's hint: a hint made of two
// parts separated by "|" shows its second part, any other hint itself.
QString statusHintText(const QString& hint);
// The part a tooltip shows: the first part of a two-part hint.
QString shortHintText(const QString& hint);

} // namespace velmora
