#pragma once

#include "colour/colourorder.h"
#include "colour/marksize.h"
#include "overview/overviewfind.h"

#include <QByteArray>
#include <QRect>

#include <optional>

// What the overview keeps between runs, in a section of its own in the
// viewer's settings file: its place (the frame's top left corner and the
// window's inner size, as the window system takes them back), the size of
// its colour cells, its sort, the vision its strips are seen as (a form
// of "Sehen wie" and its strength in percent) and how it shows favourites.
struct OverviewSettings {
    std::optional<QRect> place;
    int cellSize = 16;
    OverviewSort sort = OverviewSort::List;
    int visionForm = 0;
    int visionStrength = 100;
    bool favouritesOnly = false;
    bool favouritesFirst = false;
    bool editorOnly = false;                       // "Formate": only the editor's palettes
    bool subfolders = true;                        // "Unterordner einbeziehen"
    ColourOrder colourOrder = ColourOrder::Stored; // "Farben ordnen"
    MarkSize markSize = MarkSize::Areas;           // "Größe", as the check judges
    bool operator==(const OverviewSettings&) const = default;
};

inline constexpr int kOverviewCellSizes[] = {8, 12, 16, 20, 24, 32, 40};
inline constexpr int kOverviewDefaultCell = 16;

OverviewSettings ReadOverviewSettings(const QByteArray& path);
// Raises the profile file's error when the file cannot be written.
void SaveOverviewSettings(const QByteArray& path, const OverviewSettings& settings);
// The vision alone, as every window shares it; the same error.
void SaveVision(const QByteArray& path, int form, int strength);
// The colours' order alone, as every window shares it; the same error.
void SaveColourOrder(const QByteArray& path, ColourOrder order);
// The size of the marks judged for alone, as every window shares it; the same error.
void SaveMarkSize(const QByteArray& path, MarkSize size);
