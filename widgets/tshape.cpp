#include "widgets/tshape.h"

#include <QPainter>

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
    const QColor pen = ToQColor(m_penColor);
    painter.fillRect(0, 0, w, h, pen);
    painter.fillRect(1, 1, w - 2, h - 2, fill);
}
