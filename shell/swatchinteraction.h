#pragma once

#include "platform/color.h"

#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

// The swatches for the mouse, over the window that draws them: a slot's
// value as a tooltip, its menu ("Farbwert kopieren") and its colour dragged
// out to another program. It only asks and signals: which slot is in use at
// a point, and its colour, come from the window.
class SwatchInteraction : public QObject {
    Q_OBJECT
public:
    using SlotAt = std::function<int(QPoint)>;   // the slot in use there, or 0
    using ColourOf = std::function<TColor(int)>; // a slot's colour as shown
    SwatchInteraction(QWidget* window, SlotAt slotAt, ColourOf colourOf);

signals:
    void CopyColour(int slot);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool showTooltip(QEvent* event);
    bool showMenu(QEvent* event);
    void pressed(QEvent* event);
    bool moved(QEvent* event);

    QWidget* m_window;
    SlotAt m_slotAt;
    ColourOf m_colourOf;
    int m_dragSlot = 0; // the slot a press may drag out
    QPoint m_dragStart;
};

