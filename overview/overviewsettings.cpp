/*
 * Keeps the overview window's state as one section of an INI file, one entry for each value.
 * Reading starts from the defaults of OverviewSettings and replaces a value only where the entry
 * proves usable, so a damaged file still gives settings the window can apply. The full save writes
 * the section from such a struct, while three smaller saves touch just the vision, the colour
 * order or the mark size. Reading and writing share the key constants and the table of sort names;
 * renaming one loses what users have stored under it.
 */
#include "overview/overviewsettings.h"

#include "colourcheck/colourorderchoice.h"
#include "colourcheck/visionchoice.h"
#include "settings/viewersettings.h"
#include "settings/windowplace.h"

#include "platform/inifile.h"
#include "platform/intparse.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

constexpr QByteArrayView kSection = "Uebersicht";
constexpr QByteArrayView kCell = "Zellgroesse";
constexpr QByteArrayView kSort = "Sortierung";
constexpr QByteArrayView kSeen = "SehenWie";
constexpr QByteArrayView kStrength = "Staerke";
constexpr QByteArrayView kOnlyFavourites = "NurFavoriten";
constexpr QByteArrayView kFavouritesFirst = "FavoritenZuerst";
constexpr QByteArrayView kFormats = "Formate"; // "Alle" or "Farbschemas"
constexpr QByteArrayView kSubfolders = "Unterordner";
constexpr QByteArrayView kColourOrder = "FarbenOrdnen";
constexpr QByteArrayView kMarkSize = "Groesse"; // "Flaechen", "Linien" or "Punkte"

// Ties a sort to its word in the file, so that the enum can be reordered without changing what
// stored files mean.
struct SortName {
    OverviewSort sort;
    QByteArrayView name;
};
constexpr std::array<SortName, 9> kSortNames{{{OverviewSort::List, "Liste"},
                                              {OverviewSort::Name, "Name"},
                                              {OverviewSort::Changed, "Geaendert"},
                                              {OverviewSort::Lightness, "Helligkeit"},
                                              {OverviewSort::Hue, "Farbton"},
                                              {OverviewSort::Count, "Anzahl"},
                                              {OverviewSort::Distinguishable, "Unterscheidbarkeit"},
                                              {OverviewSort::Readable, "LesbarePaare"},
                                              {OverviewSort::Alike, "Aehnlichkeit"}}};

} // namespace

OverviewSettings ReadOverviewSettings(const QByteArray& path) {
    OverviewSettings settings;
    const TIniFile file(path);
    settings.place = ReadWindowPlace(file, kSection);
    const int cell = file.ReadInteger(kSection, kCell, kOverviewDefaultCell);
    // Only a size from the table is taken, since the window steps through the sizes by their place
    // in it: a stored 18 leaves the default of 16.
    if (std::find(std::begin(kOverviewCellSizes), std::end(kOverviewCellSizes), cell) !=
        std::end(kOverviewCellSizes))
        settings.cellSize = cell;
    const QByteArray sort = file.ReadString(kSection, kSort, {});
    // An unknown or missing word matches no entry and leaves the sort as in the list.
    for (const SortName& known : kSortNames)
        if (sort.compare(known.name, Qt::CaseInsensitive) == 0)
            settings.sort = known.sort;
    // A negative answer for a word that names no form becomes form 0.
    settings.visionForm =
        std::max(0, VisionChoice::FormOfKey(file.ReadString(kSection, kSeen, "Normal")));
    const int strength = file.ReadInteger(kSection, kStrength, 100);
    // Out of range counts as not set: 5 or 150 gives 100, not the nearest limit.
    if (strength >= 10 && strength <= 100)
        settings.visionStrength = strength;
    // Just 1 switches these two on, while the subfolders below stay on for anything but 0: each
    // falls back to its default, so a stored 2 means off here and on there.
    settings.favouritesOnly = file.ReadInteger(kSection, kOnlyFavourites, 0) == 1;
    settings.favouritesFirst = file.ReadInteger(kSection, kFavouritesFirst, 0) == 1;
    settings.editorOnly =
        file.ReadString(kSection, kFormats, "Alle").compare("Farbschemas", Qt::CaseInsensitive) ==
        0;
    settings.subfolders = file.ReadInteger(kSection, kSubfolders, 1) != 0;
    settings.colourOrder = ColourOrderChoice::OfKey(file.ReadString(kSection, kColourOrder, {}));
    // Held in a local because the string_view below points into its bytes.
    const QByteArray size = file.ReadString(kSection, kMarkSize, {});
    SizeOfKey(std::string_view(size.constData(), std::size_t(size.size())), settings.markSize);
    return settings;
}

void SaveOverviewSettings(const QByteArray& path, const OverviewSettings& settings) {
    // The folder comes first, as the file is opened and written inside it.
    MakeSettingsFolder(path);
    TIniFile file(path);
    // Without a place the entries of an earlier one stay as they are.
    if (settings.place)
        WriteWindowPlace(file, kSection, *settings.place);
    file.WriteString(kSection, kCell, QByteArray::number(settings.cellSize));
    for (const SortName& known : kSortNames)
        if (known.sort == settings.sort)
            file.WriteString(kSection, kSort, known.name.toByteArray());
    file.WriteString(kSection, kSeen, VisionChoice::FormKey(settings.visionForm));
    file.WriteString(kSection, kStrength, QByteArray::number(settings.visionStrength));
    file.WriteString(kSection, kOnlyFavourites, settings.favouritesOnly ? "1" : "0");
    file.WriteString(kSection, kFavouritesFirst, settings.favouritesFirst ? "1" : "0");
    file.WriteString(kSection, kFormats, settings.editorOnly ? "Farbschemas" : "Alle");
    file.WriteString(kSection, kSubfolders, settings.subfolders ? "1" : "0");
    file.WriteString(kSection, kColourOrder, ColourOrderChoice::Key(settings.colourOrder));
    file.WriteString(kSection, kMarkSize, SizeKey(settings.markSize));
}

// Writes the one entry, so a caller needs no complete OverviewSettings and cannot overwrite the
// rest with old values.
void SaveMarkSize(const QByteArray& path, MarkSize size) {
    MakeSettingsFolder(path);
    TIniFile(path).WriteString(kSection, kMarkSize, SizeKey(size));
}

void SaveColourOrder(const QByteArray& path, ColourOrder order) {
    MakeSettingsFolder(path);
    TIniFile(path).WriteString(kSection, kColourOrder, ColourOrderChoice::Key(order));
}

void SaveVision(const QByteArray& path, int form, int strength) {
    MakeSettingsFolder(path);
    TIniFile file(path);
    file.WriteString(kSection, kSeen, VisionChoice::FormKey(form));
    file.WriteString(kSection, kStrength, QByteArray::number(strength));
}
