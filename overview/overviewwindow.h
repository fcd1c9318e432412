#pragma once

#include "overview/overviewsettings.h"

#include <QByteArray>
#include <QListView>
#include <QWidget>

class OverviewModel;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class StripDelegate;
class ColourOrderChoice;
class MarkSizeChoice;
class VisionChoice;

// The overview's rows: a palette's name and its 16 slots as cells. A cell
// tells its colour as a tooltip and can be dragged out as the main grid's
// slots can; a right-click or the menu keys on a row ask for its menu, and
// elsewhere offer nothing.
class OverviewView : public QListView {
    Q_OBJECT
public:
    explicit OverviewView(QWidget* parent);
    void SetDelegate(StripDelegate* delegate);
    // The slot of the cell at that point of the viewport, 0 for none.
    int SlotAt(QPoint at) const;
    // The room a row's name has (another format's mark and a sort's figure
    // take theirs from it).
    int NameWidth(const QModelIndex& index) const;

signals:
    void MenuWanted(const QModelIndex& index, QPoint globalAt);

protected:
    bool viewportEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    const OverviewModel& overviewModel() const;

    StripDelegate* m_delegate = nullptr;
    QByteArray m_dragName; // the pressed row's palette
    int m_dragSlot = 0;
    QPoint m_dragStart;
};

// The overview's window: the search field, the sort, the count and the
// rows. It only shows and signals; what a choice means is its owner's.
class OverviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit OverviewWindow(QWidget* mainWindow);

    OverviewModel* Model() const { return m_model; }
    QLineEdit* Search() const { return m_search; }
    QComboBox* SortChoice() const { return m_sort; }
    QLabel* Count() const { return m_count; }
    VisionChoice* Seeing() const { return m_vision; }
    ColourOrderChoice* ColoursOrder() const { return m_colourOrder; }
    MarkSizeChoice* MarkSizes() const { return m_markSize; }
    QCheckBox* OnlyFavourites() const { return m_onlyFavourites; }
    QCheckBox* FavouritesFirst() const { return m_favouritesFirst; }
    QComboBox* Formats() const { return m_formats; }
    QAbstractButton* FindDuplicates() const { return m_duplicates; }
    QCheckBox* Subfolders() const { return m_subfolders; }
    QAbstractButton* CollectionFolders() const { return m_collectionFolders; }
    // What the count line adds about the collection (a walk cut short,
    // changes no longer followed), and its tooltip (folders not read).
    void SetCountNote(const QString& note, const QString& tooltip);

    // The palette the main window shows (empty: none): what "Ähnliche
    // zuerst" and "Vergleichen mit…" compare with.
    void SetShownName(const QString& name);
    OverviewView* View() const { return m_view; }

    // The name of the current row, empty for none.
    QByteArray CurrentName() const;
    void SetCurrentName(QByteArrayView name);

    int CellSize() const;
    // The size it first opens at where the screen has room.
    QSize FirstSize() const;
    // One size larger or smaller; back to the first size.
    void Grow(int step);
    void ResetCellSize();

    // The settings as they stand now, and taken back at first open.
    OverviewSettings Settings() const;
    void Apply(const OverviewSettings& settings, const QWidget& mainWindow);

signals:
    void Chosen(const QByteArray& name);
    void CopyWanted(const QByteArray& name);
    void ExportWanted(const QByteArray& name);
    void CheckWanted(const QByteArray& name);
    void FavouriteWanted(const QByteArray& name);
    void CompareWanted(const QByteArray& name);
    // "Unterordner einbeziehen" switched; "Ordner der Sammlung…"; F5.
    void SubfoldersWanted(bool on);
    void CollectionFoldersWanted();
    void ListAgainWanted();
    void QuitWanted();
    void Closing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Tab and Shift+Tab through the controls in their order, round again.
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void makeControls();
    void layOut();
    void offerKeys();
    void showMenu(const QModelIndex& index, QPoint globalAt);
    void showCount();
    // Words about the current row before the count, heard with it; empty: none.
    void say(const QString& words);
    void fitFramed();
    void rowsInView();
    void relayoutRows();
    void chooseSort(OverviewSort sort);
    void sortAsShown();

    OverviewModel* m_model;
    QLineEdit* m_search = nullptr;
    QComboBox* m_sort = nullptr;
    VisionChoice* m_vision = nullptr;
    ColourOrderChoice* m_colourOrder = nullptr;
    MarkSizeChoice* m_markSize = nullptr;
    QCheckBox* m_onlyFavourites = nullptr;
    QComboBox* m_formats = nullptr; // all formats, or only the editor's palettes
    QCheckBox* m_favouritesFirst = nullptr;
    QAbstractButton* m_duplicates = nullptr;
    QCheckBox* m_subfolders = nullptr;
    QAbstractButton* m_collectionFolders = nullptr;
    QString m_countNote;
    bool m_fitWhenFramed = false; // a kept place: fitted again by its own frame when shown
    QString m_said;               // why the last Enter opened nothing, until another row is current
    QString m_shownName;
    // "Ähnliche zuerst" chosen: the box says "Wie in der Liste" while no
    // palette is shown to be like, as the rows then stand, and goes back
    // to it when one is.
    bool m_alikeWanted = false;
    bool m_choosingSort = false;
    QLabel* m_count = nullptr;
    OverviewView* m_view = nullptr;
    StripDelegate* m_delegate = nullptr;
};
