#pragma once

#include "palette/foreignpalette.h"
#include "palette/paletteformat.h"
#include "platform/color.h"
#include "platform/readlane.h"

#include <QByteArray>
#include <QObject>
#include <QPoint>

#include <functional>
#include <optional>

class QWidget;
class TListBox;
class ShownPalette;

// The shown palette's colours for other programs: one slot's value and all
// values on the clipboard, and a GIMP palette file. Ctrl+C, Ctrl+Shift+S and
// the list's context menu (mouse, menu key, Shift+F10) reach them; they act
// only while the grid shows a palette with a slot in use.
class ColourActions : public QObject {
    Q_OBJECT
public:
    ColourActions(QWidget* window, TListBox* list, const ShownPalette& shown);

    void CopyColour(TColor colour);
    void CopyPalette();
    // Asks where to save; raises the error of a write that fails.
    void ExportPalette();
    // The same for a palette shown elsewhere (the overview's rows): the
    // dialog over `over`, starting in the folder of the last export of this
    // run, else the palette's folder, else the home folder: the first that
    // the look beside the window's thread finds there in time (the dialog
    // would ask a share that stopped answering on the window's thread).
    void CopyPaletteOf(const ForeignPalette& palette);
    void ExportOf(QWidget* over, const QByteArray& folder, const QByteArray& name,
                  const ForeignPalette& palette);
    // The menu of the actions at that place of the screen.
    void ShowMenu(QPoint globalAt);
    // The menu offers the overview too, opened by that step.
    void OfferOverview(std::function<void()> open) { m_openOverview = std::move(open); }
    // And the colour check of the shown palette.
    void OfferCheck(std::function<void()> open) { m_openCheck = std::move(open); }
    // And the comparison of the shown palette with another of the folder.
    void OfferCompare(std::function<void()> open) { m_openCompare = std::move(open); }
    // And the shown palette's star: whether it has one, and the step that
    // gives it or takes it.
    void OfferFavourite(std::function<bool()> marked, std::function<void()> toggle) {
        m_marked = std::move(marked);
        m_toggleFavourite = std::move(toggle);
    }

    // How a folder is looked at beside the window's thread: whether it is
    // there, nothing when no answer came in time.
    using FolderLook = std::function<std::optional<bool>(const QByteArray& folder)>;
    void OfferFolderLook(FolderLook look) { m_folderThere = std::move(look); }

private:
    QByteArray exportFolder(const QByteArray& paletteFolder) const;
    void keepExportChoice(const QByteArray& suffix);
    void offerKeys();
    void offerListMenu();
    void showListMenu(QPoint at);

    QWidget* m_window;
    TListBox* m_list;
    const ShownPalette& m_shown;
    QByteArray m_exportFolder; // where the last export went
    int m_exportType = -1;     // its type, the dialog's next choice; -1: not read yet
    std::function<void()> m_openOverview;
    std::function<void()> m_openCheck;
    std::function<void()> m_openCompare;
    std::function<bool()> m_marked;
    std::function<void()> m_toggleFavourite;
    FolderLook m_folderThere;
    ReadLane m_writes; // the exports' files, one at a time
};
