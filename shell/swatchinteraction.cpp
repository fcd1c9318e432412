#include "shell/swatchinteraction.h"

#include "palette/palettetext.h"
#include "shell/formaccessibility.h"
#include "shell/swatchgrid.h"
#include "widgets/application.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>

#include <utility>

SwatchInteraction::SwatchInteraction(QWidget* window, SlotAt slotAt, ColourOf colourOf)
    : QObject(window), m_window(window), m_slotAt(std::move(slotAt)),
      m_colourOf(std::move(colourOf)) {
    window->installEventFilter(this);
}

bool SwatchInteraction::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::ToolTip:
        return showTooltip(event);
    case QEvent::ContextMenu:
        return showMenu(event);
    case QEvent::MouseButtonPress:
        pressed(event);
        return false;
    case QEvent::MouseMove:
        return moved(event);
    default:
        return false;
    }
}

bool SwatchInteraction::showTooltip(QEvent* event) {
    // The value of the slot under the mouse, as the screen shows it now.
    const auto* help = static_cast<QHelpEvent*>(event);
    if (const int slot = m_slotAt(help->pos())) {
        const TColor colour = m_colourOf(slot);
        QToolTip::showText(help->globalPos(),
                           ColourValue(colour) + QLatin1Char('\n') + ColourDescription(colour),
                           m_window, SwatchGrid::SlotRect(slot));
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

bool SwatchInteraction::showMenu(QEvent* event) {
    const auto* request = static_cast<QContextMenuEvent*>(event);
    const int slot = m_slotAt(request->pos());
    if (slot == 0)
        return true; // an empty slot has nothing to copy
    QMenu menu(m_window);
    menu.setAccessibleName(QStringLiteral("Farbe %1").arg(slot));
    QAction* copy = menu.addAction(QStringLiteral("Farbwert kopieren"));
    if (menu.exec(request->globalPos()) == copy)
        emit CopyColour(slot);
    return true;
}

void SwatchInteraction::pressed(QEvent* event) {
    const auto* press = static_cast<QMouseEvent*>(event);
    const QPoint at = press->position().toPoint();
    m_dragSlot = press->button() == Qt::LeftButton ? m_slotAt(at) : 0;
    m_dragStart = at;
}

bool SwatchInteraction::moved(QEvent* event) {
    const auto* move = static_cast<QMouseEvent*>(event);
    if (m_dragSlot == 0 || !(move->buttons() & Qt::LeftButton) ||
        (move->position().toPoint() - m_dragStart).manhattanLength() <
            QApplication::startDragDistance())
        return false;
    const int slot = std::exchange(m_dragSlot, 0);
    DragColour(m_window, m_colourOf(slot));
    return true;
}
