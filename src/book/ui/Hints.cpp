/*
 * Stores a control's hint in its "hint" property and shows the short form as tooltip and, when
 * unnamed, as accessible name; hintAt climbs parents to find the nearest hint.
 */
#include "book/ui/Hints.h"

#include "book/AppHint.h"

#include <QVariant>
#include <QWidget>

namespace velmora {

void setHint(QWidget* widget, const QString& hint) {
    widget->setProperty("hint", hint);
    widget->setToolTip(shortHintText(hint));
    if (widget->accessibleName().isEmpty())
        widget->setAccessibleName(shortHintText(hint));
}

QString hintAt(const QWidget* widget) {
    // The climb stops at the window, so a dialog never takes hints from its parent window; a plain
    // tooltip also counts.
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QString own = w->property("hint").toString();
        if (!own.isEmpty())
            return own;
        if (!w->toolTip().isEmpty())
            return w->toolTip();
    }
    return QString();
}

} // namespace velmora
