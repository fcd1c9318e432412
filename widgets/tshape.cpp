#include "widgets/tshape.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

TShape::TShape(QWidget* parent) : QWidget(parent) {
    // Keyboard and mouse belong to the window beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TShape::setPenStyle(PenStyle style) {
    if (style == m_penStyle)
        return;
    m_penStyle = style;
    update();
}

void TShape::setBrushColor(TColor color) {
    if (color == m_brushColor)
        return;
    m_brushColor = color;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const QColor fill = ToQColor(m_brushColor);
    if (m_penStyle == PenStyle::Clear) {
        painter.fillRect(0, 0, w - 1, h - 1, fill);
        return;
    }
    // The outline is a whole number of device pixels wide, the same on all
    // four sides at any pixel ratio.
    const qreal ratio = painter.deviceTransform().m11();
    const qreal line = std::max<qreal>(1.0, std::round(ratio));
    painter.scale(1 / ratio, 1 / ratio);
    const QRectF bounds(0, 0, w * ratio, h * ratio);
    painter.fillRect(bounds, ToQColor(m_penColor));
    painter.fillRect(bounds.adjusted(line, line, -line, -line), fill);
}
