/*
 * Draws each section icon with QPainter on a 32 by 32 grid that sectionIcon scales to the
 * requested size. Each helper paints one picture in grid units with antialiasing. An unknown
 * number leaves the pixmap transparent.
 */
#include "shell/ui/SectionIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace velmora {

namespace {

const QColor kOutline(60, 60, 60);

// Three overlapping ellipses stacked upward, plus a seven-point arrow to their right; up chooses
// whether the head is at the top or the bottom.
void coinStack(QPainter& p, const QColor& arrow, bool up) {
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(QColor(245, 200, 60));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QRectF(3, 22 - i * 5, 16, 7));
    p.setPen(Qt::NoPen);
    p.setBrush(arrow);
    QPainterPath path;
    if (up) {
        path.moveTo(25, 4);
        path.lineTo(31, 13);
        path.lineTo(27.5, 13);
        path.lineTo(27.5, 28);
        path.lineTo(22.5, 28);
        path.lineTo(22.5, 13);
        path.lineTo(19, 13);
    } else {
        path.moveTo(25, 28);
        path.lineTo(31, 19);
        path.lineTo(27.5, 19);
        path.lineTo(27.5, 4);
        path.lineTo(22.5, 4);
        path.lineTo(22.5, 19);
        path.lineTo(19, 19);
    }
    path.closeSubpath();
    p.drawPath(path);
}

void debts(QPainter& p) {
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(QColor(120, 160, 220));
    p.drawRoundedRect(QRectF(2, 7, 28, 18), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    p.drawRect(QRectF(2, 11, 28, 4));
    p.setBrush(QColor(245, 200, 60));
    p.drawRoundedRect(QRectF(5, 18, 7, 4), 1, 1);
    p.setPen(QPen(Qt::white, 1.5));
    p.drawLine(QPointF(16, 20), QPointF(26, 20));
}

void users(QPainter& p) {
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(QColor(140, 170, 210));
    p.drawEllipse(QRectF(16, 5, 9, 9));
    // A chord from 0 to 180 degrees (Qt counts sixteenths) is the upper half of the ellipse, used
    // as shoulders; the front figure is drawn second so it overlaps the back one.
    p.drawChord(QRectF(12, 15, 17, 20), 0, 180 * 16);
    p.setBrush(QColor(230, 160, 90));
    p.drawEllipse(QRectF(6, 7, 10, 10));
    p.drawChord(QRectF(1, 18, 20, 22), 0, 180 * 16);
}

void books(QPainter& p) {
    const QColor colours[] = {QColor(200, 60, 60), QColor(60, 140, 60), QColor(60, 90, 180)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(kOutline, 1.2));
        p.setBrush(colours[i]);
        // The middle rectangle starts 3 units lower and is 3 shorter, so all three bottoms meet at
        // y 28, just above the line at 28.5.
        p.drawRect(QRectF(4 + i * 8, 5 + (i == 1 ? 3 : 0), 7, 23 - (i == 1 ? 3 : 0)));
        p.setPen(QPen(QColor(250, 230, 150), 1.2));
        p.drawLine(QPointF(5.5 + i * 8, 10 + (i == 1 ? 3 : 0)),
                   QPointF(9.5 + i * 8, 10 + (i == 1 ? 3 : 0)));
    }
    p.setPen(QPen(kOutline, 1.5));
    p.drawLine(QPointF(2, 28.5), QPointF(30, 28.5));
}

void gear(QPainter& p) {
    QPainterPath path;
    const QPointF c(16, 16);
    const int teeth = 8;
    // Sixteen steps of 22.5 degrees each cover the full circle, with the radius alternating
    // between 14 and 10.5, so the outline forms 8 teeth.
    for (int i = 0; i < teeth * 2; ++i) {
        const double r = (i % 2 == 0) ? 14 : 10.5;
        const double a0 = (i - 0.5) * M_PI / teeth, a1 = (i + 0.5) * M_PI / teeth;
        const QPointF p0 = c + QPointF(r * qCos(a0), r * qSin(a0));
        const QPointF p1 = c + QPointF(r * qCos(a1), r * qSin(a1));
        // Each step adds an arc chord at one radius; the lineTo to the next step's first point
        // draws a tooth's side.
        if (i == 0)
            path.moveTo(p0);
        else
            path.lineTo(p0);
        path.lineTo(p1);
    }
    path.closeSubpath();
    path.addEllipse(c, 4.5, 4.5);
    // With odd-even fill the inner circle is cut out of the body instead of filled.
    path.setFillRule(Qt::OddEvenFill);
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(QColor(150, 150, 160));
    p.drawPath(path);
}

void pie(QPainter& p) {
    const QRectF r(3, 4, 25, 25);
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(QColor(70, 130, 200));
    // Qt angles are in sixteenths of a degree, counter-clockwise from three o'clock; the slices
    // span 150, 120 and 90 degrees, 360 in all.
    p.drawPie(r, 90 * 16, 150 * 16);
    p.setBrush(QColor(230, 170, 60));
    p.drawPie(r, 240 * 16, 120 * 16);
    p.setBrush(QColor(110, 180, 90));
    // The third slice is shifted 2 right and 1.5 up, so it stands apart from the other two.
    p.drawPie(r.translated(2, -1.5), 0, 90 * 16);
}

void help(QPainter& p) {
    p.setPen(QPen(QColor(30, 80, 160), 1.5));
    p.setBrush(QColor(90, 150, 230));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(22);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, QStringLiteral("?"));
}

void calendar(QPainter& p) {
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 6, 26, 23));
    p.setBrush(QColor(200, 60, 60));
    p.drawRect(QRectF(3, 6, 26, 6));
    p.setPen(QPen(kOutline, 2));
    p.drawLine(QPointF(9, 3), QPointF(9, 8));
    p.drawLine(QPointF(23, 3), QPointF(23, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 90));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(6 + col * 6, 15 + row * 4.5, 3.5, 3));
    p.setBrush(QColor(60, 150, 60));
    // The square at row 1, column 2 is drawn again in green over the grey one.
    p.drawRect(QRectF(6 + 2 * 6, 15 + 4.5, 3.5, 3));
}

} // namespace

QPixmap sectionIcon(int number, int size) {
    QPixmap pix(size, size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // Example: size 16 scales by 0.5, so the 32-unit drawings fill the 16-pixel pixmap.
    p.scale(size / 32.0, size / 32.0);
    switch (number) {
    case 1:
        coinStack(p, QColor(200, 40, 40), false);
        break;
    case 2:
        coinStack(p, QColor(40, 160, 40), true);
        break;
    case 3:
        debts(p);
        break;
    case 4:
        users(p);
        break;
    case 5:
        books(p);
        break;
    case 6:
        gear(p);
        break;
    case 7:
        pie(p);
        break;
    case 8:
        help(p);
        break;
    case 9:
        calendar(p);
        break;
    default:
        // Any other number returns the transparent pixmap unchanged.
        break;
    }
    return pix;
}

} // namespace velmora
