#pragma once

#include "palette/paletteformat.h"

#include <QByteArray>

// What the grid shows: which palette of which folder, and its slots as last
// read. The grid, the list's selection by name, copy and export all follow
// from this one value.
class ShownPalette {
public:
    // Reads the palette file of that folder and name; it is shown from now on
    // (a file that cannot be read shows all slots empty, and stays the shown
    // one, so that its next version comes without a click).
    void Read(const QByteArray& folder, const QByteArray& name);
    // The grid was covered: nothing is shown.
    void Clear();

    bool Shown() const { return m_shown; }
    // Shown with at least one slot in use: something to copy or export.
    bool HasColours() const;
    const QByteArray& Folder() const { return m_folder; }
    const QByteArray& Name() const { return m_name; }
    const Palette& Slots() const { return m_palette; }
    // The entry the list of that folder marks: the shown palette's name when
    // it is of that folder, none otherwise.
    QByteArray NameIn(const QByteArray& folder) const;

private:
    QByteArray m_folder;
    QByteArray m_name;
    Palette m_palette{};
    bool m_shown = false;
};
