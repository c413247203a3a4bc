#pragma once

#include <QString>

class QWidget;

namespace velmora {

// Gives a control its hint: the tooltip shows the first part of a
// "short|long" hint, the status line `psb` the second (or the whole hint
// when it has one part). An icon button without a name is named by it.
void setHint(QWidget* widget, const QString& hint);
// The hint that applies at a control: its own, or the nearest parent's.
QString hintAt(const QWidget* widget);

} // namespace velmora
