/*
 * Holds one choice that goes from none to reading to shown; the queries test that state first, so
 * folder and name count only while something is chosen.
 */
#include "shell/shownpalette.h"

#include <algorithm>

void ShownPalette::Ask(const QByteArray& folder, const QByteArray& name) {
    if (Shown() && folder == m_folder && name == m_name)
        return; // read again: its colours stay until the new ones come
    m_folder = folder;
    m_name = name;
    m_palette = {};
    m_state = State::Reading;
}

void ShownPalette::Show(const Palette& colours) {
    m_palette = colours;
    m_state = State::Shown;
}

// Folder, name and colours stay behind, but Asks, HasColours and NameIn no longer answer from
// them.
void ShownPalette::Clear() {
    m_state = State::None;
}

bool ShownPalette::Asks(const QByteArray& folder, const QByteArray& name) const {
    return Chosen() && folder == m_folder && name == m_name;
}

bool ShownPalette::HasColours() const {
    return Shown() && std::any_of(m_palette.begin(), m_palette.end(),
                                  [](const PaletteSlot& slot) { return slot.inUse; });
}

QByteArray ShownPalette::NameIn(const QByteArray& folder) const {
    return Chosen() && m_folder == folder ? m_name : QByteArray();
}
