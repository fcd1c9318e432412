#pragma once

class QColor;
class QFont;
class QPainter;
class QRect;

// The last cell of a strip that shows fewer colours than its palette has:
// its frame and "+N" inside it (thousands as "+65k"), in the largest font that fits; where even
// the smallest is too wide, narrowed to fit, and without its "+" past
// that. The count is always there to read, and nothing spills over the
// frame.
void DrawMoreCount(QPainter& painter, const QRect& cell, int more, const QColor& text,
                   const QFont& font);
