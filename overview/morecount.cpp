/*
 * Draws a cell's frame and fits the count into it in three steps: a smaller font, then no plus
 * sign, then narrower glyphs.
 */
#include "overview/morecount.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

void DrawMoreCount(QPainter& painter, const QRect& cell, int more, const QColor& text,
                   const QFont& font) {
    // One pixel less on each side keeps the text off the frame.
    const QRect inside = cell.adjusted(1, 1, -1, -1);
    painter.save();
    painter.setPen(QColor(0, 0, 0, 96));
    painter.drawRect(cell);
    if (inside.width() <= 0 || inside.height() <= 0) {
        painter.restore();
        return;
    }
    // Thousands short, as "+65k": the cell is small, the tooltip and the
    // row's description give the whole number.
    const QString number =
        more >= 1000 ? QStringLiteral("%1k").arg(more / 1000) : QString::number(more);
    // The division above cuts and does not round, so 1999 gives "+1k".
    QString label = QLatin1Char('+') + number;
    QFont small = font;
    constexpr int kSmallest = 6;
    int pixels = std::max(kSmallest, inside.height());
    small.setPixelSize(pixels);
    while (pixels > kSmallest && (QFontMetrics(small).horizontalAdvance(label) > inside.width() ||
                                  QFontMetrics(small).ascent() > inside.height()))
        small.setPixelSize(--pixels);
    constexpr double kNarrowest = 0.5;
    // Text is squeezed to half its width at most before the plus goes: 24 pixels in 10 would still
    // need 12, so the label loses its sign.
    if (QFontMetrics(small).horizontalAdvance(label) * kNarrowest > inside.width())
        label = number;
    const int advance = QFontMetrics(small).horizontalAdvance(label);
    // An advance of 16 in a width of 10 gives 0.625.
    const double narrow = advance > inside.width() ? double(inside.width()) / advance : 1.0;
    painter.setClipRect(inside);
    painter.setFont(small);
    painter.setPen(text);
    // The origin moves to the cell's middle first, so that the scaling narrows the text evenly
    // from both sides.
    painter.translate(inside.left() + inside.width() / 2.0, inside.top());
    painter.scale(narrow, 1.0);
    painter.drawText(QRectF(-advance / 2.0 - 1, 0, advance + 2, inside.height()), Qt::AlignCenter,
                     label);
    painter.restore();
}
