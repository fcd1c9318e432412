#include "palette/palettefiles.h"

#include "palette/foreignpalette.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

constexpr QByteArrayView kEditorEnding = ".qvp";

std::vector<QByteArrayView> endings() {
    std::vector<QByteArrayView> all{kEditorEnding};
    for (const std::string_view ending : ForeignPaletteEndings())
        all.emplace_back(ending.data(), qsizetype(ending.size()));
    return all;
}

} // namespace

std::span<const QByteArrayView> PaletteFileEndings() {
    static const std::vector<QByteArrayView> all = endings();
    return all;
}

bool IsEditorPaletteName(QByteArrayView name) {
    return NameEndsWith(name, kEditorEnding);
}

bool IsPaletteFileName(QByteArrayView name) {
    return IsEditorPaletteName(name) ||
           MayBeForeignPalette(std::string_view(name.data(), std::size_t(name.size())));
}

QList<QByteArray> EditorPalettes(const QList<QByteArray>& names) {
    QList<QByteArray> editor;
    for (const QByteArray& name : names)
        if (IsEditorPaletteName(name))
            editor.append(name);
    return editor;
}

PartedNames PartNames(NameList names) {
    PartedNames parted;
    bool mixed = false;
    for (std::size_t i = 0; i < names.size() && !mixed; ++i)
        mixed = !IsEditorPaletteName(names.at(i));
    if (!mixed) { // the common folder: no copy of its names
        parted.editor = std::move(names);
        return parted;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QByteArrayView name = names.at(i);
        (IsEditorPaletteName(name) ? parted.editor : parted.others)
            .append(name.data(), std::size_t(name.size()));
    }
    return parted;
}
