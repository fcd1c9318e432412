#pragma once

#include "colour/palettejudgement.h"
#include "overview/overviewrows.h"
#include "palette/foreignpalette.h"
#include "palette/paletteformat.h"
#include "platform/dirsearch.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <array>
#include <optional>
#include <vector>

class Collection;
class CollectionFoldersDialog;
class Favourites;
struct OverviewRow;
class OverviewWindow;
class TListBox;
class QWidget;
class SharedColourOrder;
class SharedMarkSize;
class SharedVision;

// The collection at a glance: a window of its own beside the main window,
// made when first opened, with every palette of the collection as a strip
// of its colours, found by name or by colour and sorted. The main window
// tells it of each change of its folder's names, once per batch; the
// collection (its subfolders and further folders) hands up the rest. It
// follows the main list's selection, and says what the user chose and
// asked for there. A palette of the main folder goes by its own name, any
// other by its path (see collectionnames).
class Overview : public QObject {
    Q_OBJECT
public:
    Overview(QWidget* mainWindow, TListBox* list);

    // Opens the window (or raises it) on the listed folder.
    void Open();
    bool IsOpen() const;
    // The window, once made (for tests and screen readers).
    OverviewWindow* Window() const;
    // What makes the collection, once the window is made; its folders' list.
    Collection* Folders() const { return m_collection; }
    CollectionFoldersDialog* FoldersDialog() const;
    void EditFolders();

    // The list's names now, and the folder's files of other palette
    // formats: another folder, or the same one listed again.
    void FolderListed(const QByteArray& folder, const NameList& names, const NameList& others = {});
    // Names taken away and added (of any palette format).
    void NamesUpdated(const QList<QByteArray>& removed, const QList<QByteArray>& added);
    // Palette files that may have changed; any may have.
    void FilesChanged(const QList<QByteArray>& names);
    void AllChanged();
    // The main window shows this palette now (an empty name: none); what
    // "Ähnliche zuerst" and "Vergleichen mit…" compare with.
    void ShownPalette(const QByteArray& name, const Palette& palette);
    // Follows these two palettes of the folder for a comparison (read while
    // it lasts, also with the window closed), until it ends.
    void Compare(const QByteArray& first, const QByteArray& second);
    void EndComparing();
    // The row of that palette file becomes current, once it is shown (a
    // file whose ending alone says nothing shows once read as a palette).
    void MakeCurrent(const QByteArray& name);
    // The current row's palette name (empty: none, or never opened).
    QByteArray CurrentName() const;
    // Where the stars come from, and that they changed.
    void UseFavourites(const Favourites* marks);
    void FavouritesChanged();

    // The vision its window shows palettes as, shared with the other windows.
    void ShareVision(SharedVision* vision) { m_vision = vision; }
    // The order its strips show colours in, shared with the other windows.
    void ShareColourOrder(SharedColourOrder* order) { m_colourOrder = order; }
    // The size of the marks its sort by distinguishability judges for, shared.
    void ShareMarkSize(SharedMarkSize* size) { m_markSize = size; }

signals:
    // The user chose the palette of that name.
    void Chosen(const QByteArray& name);
    // The user asked to copy, or to export, a palette's colours.
    // Another format's palette keeps its names.
    void CopyWanted(const ForeignPalette& palette);
    void ExportWanted(QWidget* over, const QByteArray& name, const ForeignPalette& palette);
    // The user asked to judge the colours of the palette of that name.
    void CheckWanted(const QByteArray& name, const std::vector<Swatch>& colours);
    // The current row shows these colours now (another row, or its file
    // read again).
    void CurrentPalette(const QByteArray& name, const std::vector<Swatch>& colours);
    // The current row's palette is gone from the folder. The row the view
    // moves to is told only once the user moves on from it (or the palette
    // comes back, which makes its row current again).
    void CurrentGone(const QByteArray& name);
    // The user asked to star the palette of that name, or take its star.
    void FavouriteWanted(const QByteArray& name);
    // The user asked to compare the main window's palette with that one.
    void CompareWanted(const QByteArray& name, const std::vector<Swatch>& colours);
    // A compared palette shows this now (read after the ask, or its file
    // read again); its file is gone; its file has another name now.
    void ComparedPalette(const QByteArray& name, const std::vector<Swatch>& colours);
    void ComparedGone(const QByteArray& name);
    void ComparedRenamed(const QByteArray& from, const QByteArray& to);
    // The user asked to end the program.
    void QuitWanted();

private:
    void make();
    void keepReading();
    void titleFolder();
    void selectionChanged();
    // The row of that name among those shown; nullptr for none.
    const OverviewRow* rowNamed(const QByteArray& name) const;
    // The palette of that row with its colours' names, when it has colours.
    std::optional<ForeignPalette> namedColoursOf(const QByteArray& name) const;
    NameList allNames() const;
    void followCurrent();
    void showWanted();
    // Before the rows change: whether the current row's palette goes.
    void noteGoing(bool gone);
    void noteBack(const QList<QByteArray>& added);
    void followCompared();
    void closing();
    void makeCollection();
    // The collection's first folder: the main folder, or the one it lies in.
    void placeCollection();
    void collectionUpdated(const QList<QByteArray>& removed, const QList<QByteArray>& added);
    void applyCollection();
    void showCollectionState();
    void furtherFoldersChosen(const std::vector<QByteArray>& folders);

    QWidget* m_mainWindow;
    TListBox* m_list;
    QByteArray m_folder;
    NameList m_others; // the folder's files of other palette formats
    SharedVision* m_vision = nullptr;
    SharedColourOrder* m_colourOrder = nullptr;
    SharedMarkSize* m_markSize = nullptr;
    QPointer<OverviewWindow> m_window;
    // The current row's palette as last told.
    QByteArray m_currentName;
    std::vector<Swatch> m_currentPalette;
    // The current row's palette went: the view's next current row is its
    // own choice, not the user's, and is not told.
    bool m_holding = false;
    std::optional<QByteArray> m_movedTo;
    // The palettes compared, as last told.
    struct Compared {
        QByteArray name;
        std::vector<Swatch> colours;
        bool told = false;
        FileKey key; // the file read, to find it under another name
        bool gone = false;
    };
    std::array<Compared, 2> m_compared;
    bool m_comparing = false;
    QByteArray m_wanted; // to be made current once its row shows
    void noteComparedGoing(const QList<QByteArray>& removed, const QList<QByteArray>& added);
    QByteArray m_shownName;
    Palette m_shownPalette{};
    const Favourites* m_favourites = nullptr;
    Collection* m_collection = nullptr;
    // The collection's news gathered while a walk brings many batches: the
    // rows change once a while, not once a folder. The last news of a
    // name wins: there (true) or gone.
    QHash<QByteArray, bool> m_collectionNews;
    QTimer m_collectionBatch;
    QPointer<CollectionFoldersDialog> m_foldersDialog;
};
