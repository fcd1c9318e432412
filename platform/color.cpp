#include "platform/color.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <optional>

namespace {

struct SystemElement {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The desktop's system elements, by their Windows index, on the roles of the
// application's palette that play the same part.
std::optional<SystemElement> systemElement(int index) {
    using P = QPalette;
    static const std::array<std::optional<SystemElement>, 31> table{{
        SystemElement{P::Active, P::Button},            // 0 scroll bar
        SystemElement{P::Active, P::Dark},              // 1 desktop
        SystemElement{P::Active, P::Highlight},         // 2 active caption
        SystemElement{P::Inactive, P::Highlight},       // 3 inactive caption
        SystemElement{P::Active, P::Window},            // 4 menu
        SystemElement{P::Active, P::Base},              // 5 window
        SystemElement{P::Active, P::Shadow},            // 6 window frame
        SystemElement{P::Active, P::WindowText},        // 7 menu text
        SystemElement{P::Active, P::Text},              // 8 window text
        SystemElement{P::Active, P::HighlightedText},   // 9 caption text
        SystemElement{P::Active, P::Window},            // 10 active border
        SystemElement{P::Inactive, P::Window},          // 11 inactive border
        SystemElement{P::Active, P::Mid},               // 12 application workspace
        SystemElement{P::Active, P::Highlight},         // 13 highlight
        SystemElement{P::Active, P::HighlightedText},   // 14 highlight text
        SystemElement{P::Active, P::Button},            // 15 button face
        SystemElement{P::Active, P::Dark},              // 16 button shadow
        SystemElement{P::Disabled, P::Text},            // 17 grey text
        SystemElement{P::Active, P::ButtonText},        // 18 button text
        SystemElement{P::Inactive, P::HighlightedText}, // 19 inactive caption text
        SystemElement{P::Active, P::Light},             // 20 button highlight
        SystemElement{P::Active, P::Shadow},            // 21 3D dark shadow
        SystemElement{P::Active, P::Midlight},          // 22 3D light
        SystemElement{P::Active, P::ToolTipText},       // 23 info text
        SystemElement{P::Active, P::ToolTipBase},       // 24 info background
        std::nullopt,                                   // 25 names no element
        SystemElement{P::Active, P::Link},              // 26 hot-tracked item
        SystemElement{P::Active, P::Highlight},         // 27 active caption gradient
        SystemElement{P::Inactive, P::Highlight},       // 28 inactive caption gradient
        SystemElement{P::Active, P::Highlight},         // 29 menu highlight
        SystemElement{P::Active, P::Window},            // 30 menu bar
    }};
    if (index < 0 || index >= static_cast<int>(table.size()))
        return std::nullopt;
    return table[static_cast<std::size_t>(index)];
}

} // namespace

TColor FromQColor(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

TColor ColorToRGB(TColor color) {
    if (color >= 0)
        return color;
    const auto element = systemElement(color & 0xFF);
    if (!element)
        return clBlack;
    return FromQColor(QGuiApplication::palette().color(element->group, element->role));
}

QColor ToQColor(TColor color) {
    const TColor rgb = ColorToRGB(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}
