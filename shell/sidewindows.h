#pragma once

#include "colour/palettejudgement.h"
#include "palette/paletteformat.h"
#include "platform/dirsearch.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

class ColourActions;
class ColourCheck;
class Comparison;
class FavouriteMarks;
class FolderFollower;
class Overview;
class SharedVision;
class TListBox;
class QWidget;

// The windows beside the main window (the overview, the colour check, the
// comparison) and the favourite marks, wired to each other here. The main
// window tells them what it shows and which names its list holds, and
// nothing else; what the user chooses in them comes back as a selection
// in the main list.
class SideWindows : public QObject {
    Q_OBJECT
public:
    SideWindows(QWidget* mainWindow, TListBox* list, ColourActions* colours,
                FolderFollower* follower);
    ~SideWindows() override; // a vision chosen last is saved

    // The main window shows this palette now, or nothing.
    void PaletteShown(const QByteArray& folder, const QByteArray& name, const Palette& palette);
    void PaletteCleared();
    // The list's names now (another folder, or the same one listed again),
    // and names it took away and added.
    void NamesNow(const QByteArray& folder, const NameList& names, const NameList& others = {});
    void NamesUpdated(const QList<QByteArray>& removed, const QList<QByteArray>& added);

    void OpenOverview();
    // The overview opened with that palette file's row current.
    void OpenOverviewOn(const QByteArray& name);
    // The colour check on the main window's palette.
    void OpenCheck();
    // "Vergleichen mit…" from the main window: the partner chosen in a list.
    void OpenComparison();

signals:
    // The user asked to end the program.
    void QuitWanted();
    // The main window is to show the palette file of that path, in its folder.
    void OpenWanted(const QByteArray& path);

private:
    void saveVision();
    void wireOverview();
    void wireCheck();
    void wireFavourites();
    void wireComparison();
    void toggleShownFavourite();
    // The main window's palette beside that one of the folder.
    void compare(const QByteArray& name, const std::vector<Swatch>& colours);

    QWidget* m_mainWindow;
    SharedVision* m_vision = nullptr;
    QTimer m_visionSave; // after the last change, not at each step of the strength
    TListBox* m_list;
    ColourActions* m_colours;
    Overview* m_overview = nullptr;
    ColourCheck* m_check = nullptr;
    FavouriteMarks* m_favourites = nullptr;
    Comparison* m_comparison = nullptr;
    QByteArray m_folder; // the listed folder
    QByteArray m_shownFolder;
    QByteArray m_shownName; // empty: nothing shown
    Palette m_shownPalette{};
};
