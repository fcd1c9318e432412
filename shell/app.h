#pragma once

#include "palette/paletteformat.h"
#include "platform/color.h"
#include "platform/folderwatch.h"
#include "widgets/firstuse.h"
#include "widgets/tbutton.h"
#include "widgets/timagelist.h"
#include "widgets/tlistbox.h"
#include "widgets/tmemo.h"
#include "widgets/topendialog.h"
#include "widgets/tpanel.h"
#include "widgets/tstatusbar.h"
#include "widgets/ttoolbar.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QSet>
#include <QTimer>
#include <QWidget>

class TShape;

// The viewer's one window: the toolbar, the palette list, the status bar,
// the help panel and the swatch grid, and a handler for each user action.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The components of the form, in the order it declares them.
    TToolBar* ToolBar1 = nullptr;
    TToolButton* ToolButton1 = nullptr;
    TListBox* ListBox1 = nullptr;
    TImageList* ImageList1 = nullptr;
    TToolButton* ToolButton2 = nullptr;
    TToolButton* ToolButton3 = nullptr;
    TToolButton* ToolButton4 = nullptr;
    TToolButton* ToolButton5 = nullptr;
    TToolButton* ToolButton6 = nullptr;
    TToolButton* ToolButton7 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    TPanel* Panel1 = nullptr;
    FirstUse<TMemo> Memo1; // made when first needed, see deferHelpPanel
    FirstUse<TButton> Button1;
    TOpenDialog* OpenDialog1 = nullptr;

    void FormCreate(QObject* Sender);
    void FormClose(QObject* Sender);
    void ToolButton1Click(QObject* Sender);
    void ToolButton2Click(QObject* Sender);
    void ToolButton3Click(QObject* Sender);
    void ToolButton4Click(QObject* Sender);
    void Button1Click(QObject* Sender);
    void ListBox1Click(QObject* Sender);

    // The desktop session ends (logout, shutdown): saves without asking and
    // ends the program, also when the save fails.
    void SessionEnds();

    void Verzeichnisladen();
    void PaletteOeffnen();

    // The shown palette's colours for other programs: one slot's value, all
    // values as text (both on the clipboard), and a GIMP palette file.
    void FarbwertKopieren(int slot);
    void FarbwerteKopieren();
    void GimpPaletteExportieren();

    // Opens a path given on the command line or dropped on the window: a
    // folder is listed as a confirmed folder chooser would; a palette file's
    // folder is listed and the palette selected as a click would. Raises the
    // error (the path and the reason) for anything else, changing nothing.
    void PfadOeffnen(const QByteArray& path);

    // Lists the folder again as it is now, keeping the selection and the
    // scroll position; a folder that cannot be read leaves the list as it is.
    void ListeAktualisieren();
    // One entry of the folder as it is now, without reading the folder:
    // added to the list where the sort puts it, or taken away.
    void EintragAktualisieren(const QByteArray& name);

    // The first owned component of that name, in the order of creation,
    // letter case of A to Z ignored; nullptr when none has it.
    QObject* FindComponent(const QString& name) const;

    // The window's background colour, which the grid's covers take.
    TColor Color() const { return clBtnFace; }

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void loadForm();
    void configureWindow();
    void applyBackground();
    void attachImages();
    void connectHandlers();
    void deferHelpPanel();
    void deferPastFirstPicture();
    void watchFolder();
    void loadHelpPanel();
    void followFolder();
    void offerColours();
    void showListMenu(QPoint at);
    int slotInUseAt(QPoint point) const;
    TColor slotColour(int slot) const;
    void folderEntryChanged(const QByteArray& name);
    void showCount();
    void coverGrid();
    void startListing();
    void scheduleRelist();
    void applyFolderChanges();
    void scheduleReread();
    void nameForScreenReaders();
    void buildSwatchGrid();
    void ensureSwatchGrid();
    TShape* shape(int layer, int slot) const;
    void setFill(int layer, int slot, TColor colour) const;
    void setCovered(int slot, bool covered) const;
    void askForEditor();

    QList<QObject*> m_components;
    bool m_gridWanted = false; // the start got as far as the grid
    bool m_gridBuilt = false;

    // The listed folder as it changes on disk: re-lists at most once in any
    // 200 ms, and the shown palette is read again when its file changes.
    FolderWatch m_folderWatch;
    QTimer m_relistTimer;
    QTimer m_rereadTimer;
    QElapsedTimer m_lastRelist;
    std::int64_t m_listedStamp = 0;  // the folder's change stamp when last read
    QSet<QByteArray> m_changedNames; // palette names changed since the last update
    bool m_relistAll = false;        // changes the watch could not name
    bool m_firstPictureShown = false;
    bool m_watchWanted = false;  // a folder listed before the first picture
    bool m_previewShown = false; // the grid shows PalettenDatei, not covers
    Palette m_shownPalette;      // what the grid shows while m_previewShown

    QByteArray m_exportFolder; // where the last export went
    int m_dragSlot = 0;        // the slot a press may drag out
    QPoint m_dragStart;
};

// The unit's module values: the window, set as soon as it exists, and the
// viewer's state, as the file system's bytes for the paths.
extern TForm1* Form1;
extern QByteArray Verzeichnis;   // the palette folder
extern QByteArray PalettenDatei; // the list entry selected last
extern QByteArray EditorPfad;    // the editor's program file

// Program start: the application's title and icon.
void InitApplication();
