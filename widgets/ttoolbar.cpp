/*
 * Draws a tool bar's two-tone bottom line, and makes QToolButton a flat icon button or, as a
 * separator, an empty gap.
 */
#include "widgets/ttoolbar.h"

#include <QEvent>
#include <QPainter>

TToolBar::TToolBar(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

void TToolBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // At height 30, the dark line takes row 28 and the light one row 29.
    const int y = height() - 2;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, y, width() - 1, y);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, y + 1, width() - 1, y + 1);
}

TToolButton::TToolButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(24, 24));
}

void TToolButton::setSeparator(bool separator) {
    m_separator = separator;
    // For a separator, mouse events pass to the widget beneath, so the unpainted gap can't be
    // clicked.
    setAttribute(Qt::WA_TransparentForMouseEvents, separator);
}

bool TToolButton::event(QEvent* event) {
    // A screen reader names the button by its hint, the only text it has.
    if (event->type() == QEvent::ToolTipChange)
        setAccessibleName(toolTip());
    return QToolButton::event(event);
}

void TToolButton::paintEvent(QPaintEvent* event) {
    if (!m_separator)
        QToolButton::paintEvent(event);
}
