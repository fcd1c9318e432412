#include "shell/shownpalette.h"

#include "platform/paths.h"

#include <algorithm>

void ShownPalette::Read(const QByteArray& folder, const QByteArray& name) {
    m_palette = ReadPalette(JoinPath(folder, name));
    m_folder = folder;
    m_name = name;
    m_shown = true;
}

void ShownPalette::Clear() {
    m_shown = false;
}

bool ShownPalette::HasColours() const {
    return m_shown && std::any_of(m_palette.begin(), m_palette.end(),
                                  [](const PaletteSlot& slot) { return slot.inUse; });
}

QByteArray ShownPalette::NameIn(const QByteArray& folder) const {
    return m_shown && m_folder == folder ? m_name : QByteArray();
}
