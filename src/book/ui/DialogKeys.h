#pragma once

#include <QEvent>
#include <QKeyEvent>

namespace velmora {

// The keys an entry dialog answers itself, wherever the focus is inside it:
// Return (or Enter on the keypad) chooses, Escape cancels.
enum class DialogKey { None, Choose, Cancel };

inline DialogKey dialogKeyOf(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return DialogKey::None;
    switch (static_cast<const QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return DialogKey::Choose;
    case Qt::Key_Escape:
        return DialogKey::Cancel;
    default:
        return DialogKey::None;
    }
}

} // namespace velmora
