/*
 * Paints one section button by hand: a shaded panel, a centred icon and a caption under it. The
 * selected state only changes colours, the bevel, bold text and a one-pixel offset; setSelected
 * repaints only when that state changes.
 */
#include "shell/ui/SectionButton.h"

#include "shell/ui/SectionIcons.h"

#include <QPainter>
#include <qdrawutil.h>

namespace velmora {

namespace {
const QColor kSelectedBackground(236, 255, 255);
const QColor kSelectedText(128, 0, 0);
} // namespace

SectionButton::SectionButton(int number, const QString& caption, QWidget* parent)
    : QAbstractButton(parent), number_(number) {
    setText(caption);
    setIcon(QIcon(sectionIcon(number, 32)));
    setIconSize(QSize(32, 32));
    setAccessibleName(caption);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void SectionButton::setSelected(bool selected) {
    if (selected_ == selected)
        return;
    selected_ = selected;
    update();
}

QSize SectionButton::sizeHint() const {
    // Size is measured in bold even when the caption is not bold, so selecting a button never
    // changes its size.
    QFont bold = font();
    bold.setBold(true);
    const int textWidth = QFontMetrics(bold).horizontalAdvance(text());
    // Example: a caption 100 pixels wide in bold gives a width of 116; a short one still gets 96.
    return QSize(qMax(96, textWidth + 16), iconSize().height() + QFontMetrics(bold).height() + 18);
}

void SectionButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, selected_ ? kSelectedBackground : palette().color(QPalette::Button));
    // Drawn sunken while selected or while the mouse holds it down.
    qDrawShadePanel(&p, r, palette(), selected_ || isDown(), 2);

    // The selected button's icon and caption move one pixel right and down, as if pressed.
    const int shift = selected_ ? 1 : 0;
    const QRect iconRect((r.width() - iconSize().width()) / 2 + shift, 6 + shift,
                         iconSize().width(), iconSize().height());
    icon().paint(&p, iconRect);

    QFont f = font();
    f.setBold(selected_);
    p.setFont(f);
    p.setPen(selected_ ? kSelectedText : QColor(Qt::black));
    const QRect textRect(r.left() + 2 + shift, iconRect.bottom() + 3, r.width() - 4,
                         r.bottom() - iconRect.bottom() - 4);
    p.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop, text());

    // The dotted rectangle, inset 3 pixels, shows keyboard focus, since the default focus frame is
    // not drawn.
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.drawRect(r.adjusted(3, 3, -4, -4));
    }
}

} // namespace velmora
