#include "overview/overviewsettings.h"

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
    if (std::find(std::begin(kOverviewCellSizes), std::end(kOverviewCellSizes), cell) !=
        std::end(kOverviewCellSizes))
        settings.cellSize = cell;
    const QByteArray sort = file.ReadString(kSection, kSort, {});
    for (const SortName& known : kSortNames)
        if (sort.compare(known.name, Qt::CaseInsensitive) == 0)
            settings.sort = known.sort;
    settings.visionForm =
        std::max(0, VisionChoice::FormOfKey(file.ReadString(kSection, kSeen, "Normal")));
    const int strength = file.ReadInteger(kSection, kStrength, 100);
    if (strength >= 10 && strength <= 100)
        settings.visionStrength = strength;
    settings.favouritesOnly = file.ReadInteger(kSection, kOnlyFavourites, 0) == 1;
    settings.favouritesFirst = file.ReadInteger(kSection, kFavouritesFirst, 0) == 1;
    return settings;
}

void SaveOverviewSettings(const QByteArray& path, const OverviewSettings& settings) {
    MakeSettingsFolder(path);
    TIniFile file(path);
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
}

QRect PlaceBeside(const QRect& mainFrame, const QRect& screen, QSize wanted, QSize minimum,
                  QMargins margins) {
    constexpr int kGap = 8;
    const QSize frameWanted = wanted.grownBy(margins);
    const QSize frameMinimum = minimum.grownBy(margins);
    const auto fitHeight = [&](int top, int room) {
        const int height = std::min(frameWanted.height(), room);
        return std::pair(std::clamp(top, screen.top(), screen.bottom() + 1 - height), height);
    };
    // The room on each side, less a little for the window manager's own
    // reckoning of the frames.
    constexpr int kSlack = 4;
    const int right = screen.right() - (mainFrame.right() + kGap) - kSlack;
    const int left = mainFrame.left() - kGap - screen.left() - kSlack;
    const int below = screen.bottom() - (mainFrame.bottom() + kGap) - kSlack;
    // Each side with its room, in the order a reader looks.
    const auto besideRight = [&](int width) {
        const auto [top, height] = fitHeight(mainFrame.top(), screen.height());
        return QRect(mainFrame.right() + 1 + kGap, top, width, height);
    };
    const auto besideLeft = [&](int width) {
        const auto [top, height] = fitHeight(mainFrame.top(), screen.height());
        return QRect(mainFrame.left() - kGap - width, top, width, height);
    };
    const auto underneath = [&](int height) {
        const int width = std::min(frameWanted.width(), screen.width());
        const int x = std::clamp(mainFrame.left(), screen.left(), screen.right() + 1 - width);
        return QRect(x, mainFrame.bottom() + 1 + kGap, width, height);
    };
    if (right >= frameWanted.width())
        return besideRight(frameWanted.width());
    if (left >= frameWanted.width())
        return besideLeft(frameWanted.width());
    if (below >= frameWanted.height())
        return underneath(frameWanted.height());
    // Smaller, in the same order, where the smallest size fits.
    if (right >= frameMinimum.width())
        return besideRight(right);
    if (left >= frameMinimum.width())
        return besideLeft(left);
    if (below >= frameMinimum.height())
        return underneath(below);
    // No room beside it: the screen's far side from the main window.
    QRect place(QPoint(), frameWanted.boundedTo(screen.size()));
    if (mainFrame.center().x() >= screen.center().x())
        place.moveTopLeft(screen.topLeft());
    else
        place.moveTopRight(screen.topRight());
    return place;
}
