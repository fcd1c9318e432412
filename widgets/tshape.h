#pragma once

#include "platform/color.h"

#include <QWidget>

// A rectangle drawn over its bounds, right and bottom edges excluded: with a
// solid pen a 1-pixel outline takes the outermost ring and the brush fills
// the inside; with a clear pen the brush fills the bounds less their last
// column and row. Where it paints nothing, what lies below shows through.
class TShape : public QWidget {
    Q_OBJECT
public:
    enum class PenStyle { Solid, Clear };

    explicit TShape(QWidget* parent = nullptr);

    PenStyle penStyle() const { return m_penStyle; }
    void setPenStyle(PenStyle style);
    TColor penColor() const { return m_penColor; }
    TColor brushColor() const { return m_brushColor; }
    void setBrushColor(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PenStyle m_penStyle = PenStyle::Solid;
    TColor m_penColor = clBlack;
    TColor m_brushColor = clWhite;
};
