#pragma once

#include "palette/paletteformat.h"

#include <QByteArray>

// What the grid shows: which palette of which folder, and its colours as last
// read. The grid, the list's selection by name, copy and export all follow
// from this one value.
class ShownPalette {
public:
    // That palette is chosen: it is read now, and shown from when its colours
    // come. The same palette again keeps its colours shown meanwhile.
    void Ask(const QByteArray& folder, const QByteArray& name);
    // The chosen palette's colours as read (a file that cannot be read: all
    // empty). It stays the chosen one, so that its next version comes
    // without a click.
    void Show(const Palette& colours);
    // The grid was covered: nothing is chosen or shown.
    void Clear();

    bool Shown() const { return m_state == State::Shown; }
    // Chosen, shown or still being read.
    bool Chosen() const { return m_state != State::None; }
    // Whether the palette of that folder and name is the chosen one: a read
    // of any other comes too late.
    bool Asks(const QByteArray& folder, const QByteArray& name) const;
    // Shown with at least one slot in use: something to copy or export.
    bool HasColours() const;
    const QByteArray& Folder() const { return m_folder; }
    const QByteArray& Name() const { return m_name; }
    const Palette& Slots() const { return m_palette; }
    // The entry the list of that folder marks: the chosen palette's name
    // when it is of that folder, none otherwise.
    QByteArray NameIn(const QByteArray& folder) const;

private:
    enum class State { None, Reading, Shown };
    QByteArray m_folder;
    QByteArray m_name;
    Palette m_palette{};
    State m_state = State::None;
};
