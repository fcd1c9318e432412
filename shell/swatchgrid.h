#pragma once

#include "platform/color.h"

#include <QString>
#include <QWidget>

#include <vector>

class TShape;

namespace SwatchGrid {

constexpr int Slots = 16;
constexpr int Layers = 5;
constexpr int InnerLayer = 4; // the innermost square, in the slot's colour itself
constexpr int CoverLayer = 5;

// "Farbschema" + layer + "_" + slot, both without leading zeros.
QString ShapeName(int layer, int slot);

// The slot whose outer square holds the point of the window, or 0.
int SlotAt(QPoint point);
// A slot's outer square on the window.
QRect SlotRect(int slot);

// The 80 shapes on the window, in the order layer 1 slots 1 to 16, layer 2
// slots 1 to 16, and so on; every shape visible, so all 16 slots are covered.
// Each new shape lies below `below` and over the shapes made before it.
std::vector<TShape*> Build(QWidget* window, TColor coverColor, QWidget* below);

} // namespace SwatchGrid
