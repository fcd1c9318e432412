#include "shell/swatchgrid.h"

#include "widgets/tshape.h"

namespace SwatchGrid {

namespace {

struct LayerGeometry {
    int startLeft;
    int startTop;
    int size;
};

// Layers 2 to 4 nest inside layer 1; the cover reaches 2 pixels beyond it.
constexpr LayerGeometry kLayers[Layers] = {
    {150, 50, 76}, {153, 53, 71}, {155, 55, 67}, {157, 57, 63}, {148, 48, 80},
};
constexpr int kStep = 80;

} // namespace

QRect SlotRect(int slot) {
    const LayerGeometry& outer = kLayers[0];
    const int column = (slot - 1) % 4;
    const int row = (slot - 1) / 4;
    return {outer.startLeft + kStep * (column + 1), outer.startTop + kStep * row, outer.size,
            outer.size};
}

int SlotAt(QPoint point) {
    for (int slot = 1; slot <= Slots; ++slot)
        if (SlotRect(slot).contains(point))
            return slot;
    return 0;
}

QString ShapeName(int layer, int slot) {
    return QStringLiteral("Farbschema%1_%2").arg(layer).arg(slot);
}

std::vector<TShape*> Build(QWidget* window, TColor coverColor, QWidget* below) {
    std::vector<TShape*> shapes;
    shapes.reserve(Layers * Slots);
    for (int layer = 1; layer <= Layers; ++layer) {
        const LayerGeometry& geometry = kLayers[layer - 1];
        int left = geometry.startLeft;
        int top = geometry.startTop;
        for (int slot = 1; slot <= Slots; ++slot) {
            if (slot == 5 || slot == 9 || slot == 13) {
                top += kStep;
                left = geometry.startLeft;
            }
            auto* shape = new TShape(window);
            shape->setPenStyle(layer == 1 ? TShape::PenStyle::Solid : TShape::PenStyle::Clear);
            if (layer == CoverLayer)
                shape->setBrushColor(coverColor);
            left += kStep;
            shape->setGeometry(left, top, geometry.size, geometry.size);
            shape->setObjectName(ShapeName(layer, slot));
            if (below != nullptr)
                shape->stackUnder(below);
            shape->show();
            shapes.push_back(shape);
        }
    }
    return shapes;
}

} // namespace SwatchGrid
