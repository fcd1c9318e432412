/*
 * Runs the overview window for the main window: it feeds the window's model with names from the
 * main list, the foreign palettes beside it and the collection, and sends the user's wishes back
 * as signals. The window is made late, so folder, shown palette, favourites and choices are stored
 * here and handed over when it is built. Changes of names pass through three steps in a fixed
 * order: note what goes, update the model, note what came back. Two followers listen to the model
 * and tell the current and the compared palettes once their rows are read.
 */
#include "overview/overview.h"

#include "collection/collection.h"
#include "collection/collectionnames.h"
#include "colourcheck/colourorderchoice.h"
#include "colourcheck/marksizechoice.h"
#include "colourcheck/visionchoice.h"
#include "overview/collectionfolders.h"
#include "platform/paths.h"
#include "settings/collectionsettings.h"

#include "overview/overviewmodel.h"
#include "overview/overviewwindow.h"
#include "palette/paletteswatches.h"
#include "palette/palettetext.h"
#include "platform/exception.h"
#include "settings/viewersettings.h"
#include "widgets/tlistbox.h"

#include <QCheckBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>

#include <utility>

namespace {

// The last part of the path: "/a/inks/" gives "inks", while "/" stays as it is because the last
// character is never chopped.
QString folderName(const QByteArray& folder) {
    QByteArray name = folder;
    while (name.size() > 1 && name.endsWith('/'))
        name.chop(1);
    const qsizetype slash = name.lastIndexOf('/');
    return QFile::decodeName(slash >= 0 && name.size() > 1 ? name.mid(slash + 1) : name);
}

} // namespace

Overview::Overview(QWidget* mainWindow, TListBox* list)
    : QObject(mainWindow), m_mainWindow(mainWindow), m_list(list) {
    // A click moves the list's current row before it selects: the
    // selection is what tells.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionChanged(); });
}

OverviewWindow* Overview::Window() const {
    return m_window;
}

bool Overview::IsOpen() const {
    return m_window && m_window->isVisible();
}

// Builds the window and brings it up to date with what was stored before it existed. The signals
// are connected first, so the steps after them are followed already. The collection must exist
// before it is placed, and its subfolder setting is read from the window after the saved settings
// were applied.
void Overview::make() {
    m_window = new OverviewWindow(m_mainWindow);
    OverviewWindow* window = m_window;
    connect(window, &OverviewWindow::Chosen, this, &Overview::Chosen);
    connect(window, &OverviewWindow::QuitWanted, this, &Overview::QuitWanted);
    connect(window, &OverviewWindow::CopyWanted, this, [this](const QByteArray& name) {
        if (const std::optional<ForeignPalette> palette = namedColoursOf(name))
            emit CopyWanted(*palette);
    });
    connect(window, &OverviewWindow::ExportWanted, this, [this](const QByteArray& name) {
        if (const std::optional<ForeignPalette> palette = namedColoursOf(name))
            emit ExportWanted(m_window, name, *palette);
    });
    connect(window, &OverviewWindow::CheckWanted, this, [this](const QByteArray& name) {
        const OverviewRow* row = rowNamed(name);
        std::vector<Swatch> colours = row ? row->OpaqueSwatches() : std::vector<Swatch>();
        // Noted as the current palette here too, so that followCurrent does not tell the same
        // colours a second time. For a row not read yet the list is empty, and the colours read
        // later differ from it.
        m_currentName = name;
        m_currentPalette = colours;
        emit CheckWanted(name, colours); // one not read yet follows when it is
    });
    connect(window, &OverviewWindow::FavouriteWanted, this, &Overview::FavouriteWanted);
    connect(window, &OverviewWindow::CompareWanted, this, [this](const QByteArray& name) {
        if (const OverviewRow* row = rowNamed(name))
            emit CompareWanted(name, row->OpaqueSwatches()); // one not read yet follows when it is
    });
    connect(window->View()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &Overview::followCurrent);
    // Reading a row changes its data without moving the current row, so the follower has to listen
    // to the model as well as the selection.
    connect(window->Model(), &QAbstractItemModel::dataChanged, this, &Overview::followCurrent);
    connect(window->Model(), &QAbstractItemModel::layoutChanged, this, &Overview::followCurrent);
    connect(window->Model(), &QAbstractItemModel::dataChanged, this, &Overview::followCompared);
    connect(window->Model(), &QAbstractItemModel::layoutChanged, this, &Overview::followCompared);
    connect(window->Model(), &QAbstractItemModel::layoutChanged, this, &Overview::showWanted);
    connect(window, &OverviewWindow::Closing, this, &Overview::closing);
    window->Apply(ReadOverviewSettings(SettingsPath()), *m_mainWindow);
    if (m_vision)
        window->Seeing()->Share(m_vision);
    if (m_colourOrder)
        window->ColoursOrder()->Share(m_colourOrder);
    if (m_markSize)
        window->MarkSizes()->Share(m_markSize);
    window->Model()->SetFavourites(m_favourites);
    makeCollection();
    placeCollection();
    // Hands the stored palette to the new window; before, the call could only store it.
    ShownPalette(m_shownName, m_shownPalette);
    titleFolder();
}

// Creates the collection and connects it to the window. It takes the subfolder setting and the
// further folders here, but no main folder: that is the work of placeCollection, which has to
// follow.
void Overview::makeCollection() {
    m_collection = new Collection(this);
    m_collection->SetSubfolders(m_window->Subfolders()->isChecked());
    m_collection->SetFurtherFolders(ReadCollectionFolders(SettingsPath()));
    connect(m_collection, &Collection::Updated, this, &Overview::collectionUpdated);
    // A walk's first news at once, the rest gathered for a twentieth of a second.
    m_collectionBatch.setSingleShot(true);
    // News at 0 ms is applied at once, news at 10 and 30 ms waits together until 50 ms. If a full
    // interval brings nothing, the timer is not started again and the next news is immediate once
    // more.
    m_collectionBatch.setInterval(50);
    connect(&m_collectionBatch, &QTimer::timeout, this, [this] {
        if (m_collectionNews.isEmpty())
            return;
        applyCollection();
        m_collectionBatch.start(); // while news keep coming
    });
    connect(m_collection, &Collection::FilesChanged, this,
            [this](const QList<QByteArray>& names) { m_window->Model()->FilesChanged(names); });
    connect(m_collection, &Collection::StateChanged, this, &Overview::showCollectionState);
    connect(m_window, &OverviewWindow::SubfoldersWanted, this, [this](bool on) {
        m_collection->SetSubfolders(on);
        if (!m_collection->Holds(AbsolutePath(m_folder)))
            placeCollection(); // the main folder lay in a subfolder of the first
    });
    connect(m_window, &OverviewWindow::ListAgainWanted, m_collection, &Collection::ListAgain);
    connect(m_window, &OverviewWindow::CollectionFoldersWanted, this, &Overview::EditFolders);
}

// Sets the collection's roots from the main folder and gives the model the same places. A main
// folder that already lies within the first root leaves that root alone: with subfolders on,
// moving from /p to /p/inks keeps /p as the root, so the other palettes of the collection stay.
void Overview::placeCollection() {
    // News of the collection before this are in what it holds now.
    m_collectionNews.clear();
    m_collectionBatch.stop();
    const QByteArray main = m_folder.isEmpty() ? QByteArray() : AbsolutePath(m_folder);
    const bool within = !m_collection->First().isEmpty() && m_collection->Holds(main);
    m_collection->SetFolders(within ? m_collection->First() : main, main);
    // First() is read again because SetFolders may just have changed it.
    CollectionPlaces places{main, {m_collection->First()}};
    for (const QByteArray& further : m_collection->FurtherFolders())
        places.roots.push_back(further);
    m_window->Model()->SetPlaces(places);
    m_window->Model()->SetFolder(m_folder, allNames());
}

// Gathers news by name, so that one name is held once with its latest state. Additions are entered
// after removals: a name in both lists ends as added.
void Overview::collectionUpdated(const QList<QByteArray>& removed, const QList<QByteArray>& added) {
    for (const QByteArray& name : removed)
        m_collectionNews.insert(name, false);
    for (const QByteArray& name : added)
        m_collectionNews.insert(name, true);
    if (m_collectionBatch.isActive())
        return;
    applyCollection();
    m_collectionBatch.start();
}

// Passes the gathered news on as two lists that share no name.
void Overview::applyCollection() {
    QList<QByteArray> removed, added;
    for (auto news = m_collectionNews.cbegin(); news != m_collectionNews.cend(); ++news)
        (news.value() ? added : removed).append(news.key());
    m_collectionNews.clear();
    if (removed.isEmpty() && added.isEmpty())
        return;
    // The two notes come before the model's update, because losing the row moves the view's
    // current row, and followCurrent must know by then that this was not the user. Looking for a
    // palette that came back needs the updated rows, so it comes last.
    noteGoing(removed.contains(m_currentName));
    noteComparedGoing(removed, added);
    m_window->Model()->UpdateNames(removed, added);
    noteBack(added);
}

// Puts the collection's limits and unreadable folders into one line beside the count; with none of
// them the note and the tooltip are empty and so clear an earlier one.
void Overview::showCollectionState() {
    QStringList notes;
    if (m_collection->WatchLimitReached())
        notes << QStringLiteral("Änderungen werden nicht mehr verfolgt (Grenze der "
                                "Dateiüberwachung erreicht), F5 liest neu");
    if (m_collection->CountReached())
        notes << QStringLiteral("nur die ersten 100.000 Paletten");
    if (m_collection->DepthReached())
        notes << QStringLiteral("Unterordner nur bis zur 32. Ebene");
    QStringList unreadable;
    for (const QByteArray& folder : m_collection->Unreadable())
        unreadable << QFile::decodeName(folder);
    if (!unreadable.isEmpty())
        notes << (unreadable.size() == 1
                      ? QStringLiteral("1 Ordner nicht lesbar")
                      : QStringLiteral("%1 Ordner nicht lesbar").arg(unreadable.size()));
    unreadable.sort();
    constexpr qsizetype kNamed = 20; // a tooltip stays on the screen
    QString tooltip;
    if (!unreadable.isEmpty()) {
        // With 25 unreadable folders the tooltip names the first 20 in sorted order and adds "und
        // 5 weitere".
        tooltip = QStringLiteral("Nicht lesbar:\n") +
                  unreadable.first(std::min(kNamed, unreadable.size())).join(QLatin1Char('\n'));
        if (unreadable.size() > kNamed)
            tooltip += QStringLiteral("\nund %1 weitere").arg(unreadable.size() - kNamed);
    }
    m_window->SetCountNote(notes.join(QStringLiteral("; ")), tooltip);
}

CollectionFoldersDialog* Overview::FoldersDialog() const {
    return m_foldersDialog;
}

// Keeps a single dialog: a second call raises the one that is open. Since the dialog deletes
// itself on closing, m_foldersDialog has to turn null with it, and the next call builds a new one
// from the folders of that moment.
void Overview::EditFolders() {
    if (!m_window)
        make();
    if (!m_foldersDialog) {
        m_foldersDialog = new CollectionFoldersDialog(
            m_window, m_folder, m_collection->FurtherFolders(),
            [this](const QByteArray& folder) { return m_collection->IsMissing(folder); });
        m_foldersDialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_foldersDialog, &CollectionFoldersDialog::Changed, this,
                &Overview::furtherFoldersChosen);
    }
    m_foldersDialog->show();
    m_foldersDialog->raise();
    m_foldersDialog->activateWindow();
}

void Overview::furtherFoldersChosen(const std::vector<QByteArray>& folders) {
    try {
        SaveCollectionFolders(SettingsPath(), folders);
    } catch (const EIniFileException&) {
        // kept for the run, as the overview's other settings
    }
    // The collection takes the folders whether or not they could be saved. Placing it again gives
    // the model the changed roots.
    m_collection->SetFurtherFolders(folders);
    placeCollection();
}

// Makes the window at the first call and only shows it again at later ones. Reading is switched on
// before the window appears.
void Overview::Open() {
    if (!m_window)
        make();
    m_window->Model()->SetReading(true);
    // Opened on the main list's palette, the next compare's partner.
    selectionChanged();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_window->Search()->setFocus();
}

// Rows are read while the window is visible, and also while it is closed as long as two palettes
// are compared, since the comparison gets its colours from these rows.
void Overview::keepReading() {
    m_window->Model()->SetReading(m_window->isVisible() || m_comparing);
}

void Overview::closing() {
    // Visibility is not asked here as in keepReading: the window is on its way out, so the
    // comparison alone decides.
    m_window->Model()->SetReading(m_comparing);
    // Only a run that opened the overview writes its section; a refused
    // write costs nothing but the place.
    try {
        SaveOverviewSettings(SettingsPath(), m_window->Settings());
    } catch (const EIniFileException&) {
    }
}

void Overview::titleFolder() {
    m_window->setWindowTitle(QStringLiteral("Übersicht – ") + folderName(m_folder));
}

// Takes over a new listing of the main window. The same folder listed again may have lost single
// palettes, which are told as gone; a different folder ends the comparison and places the
// collection anew.
void Overview::FolderListed(const QByteArray& folder, const NameList& names,
                            const NameList& others) {
    // Compared before m_folder is overwritten, or the answer would be true each time.
    const bool sameFolder = folder == m_folder;
    m_folder = folder;
    m_others = others;
    if (!m_window)
        return; // made from the list as it is when first opened
    // A palette of another folder of the collection is the collection's to
    // tell gone; the main window's listing never holds it.
    const auto listed = [&](const QByteArray& name) {
        return IsPathName(name) || names.find(name).has_value() || others.find(name).has_value();
    };
    noteGoing(sameFolder && !listed(m_currentName));
    if (sameFolder) {
        m_collection->MainListedAgain();
        QList<QByteArray> missing;
        for (const Compared& side : m_compared) {
            if (!listed(side.name))
                missing << side.name;
        }
        noteComparedGoing(missing, {});
    } else {
        // A name still waited for belonged to the old folder, so it is dropped together with the
        // comparison.
        EndComparing(); // another folder: nothing compared is in it
        m_wanted.clear();
    }
    if (sameFolder)
        m_window->Model()->SetFolder(folder, allNames());
    else
        placeCollection();
    titleFolder();
}

// Joins the main list, the foreign palettes and the collection's names. The parts are appended one
// after the other, so the whole has to be sorted again; the main list alone is returned as it
// stands.
NameList Overview::allNames() const {
    NameList all = m_list->Items().names();
    const NameList elsewhere = m_collection ? m_collection->Names() : NameList();
    if (m_others.empty() && elsewhere.empty())
        return all;
    for (const NameList* more : {&m_others, &elsewhere})
        for (std::size_t i = 0; i < more->size(); ++i)
            all.append(more->at(i).data(), std::size_t(more->at(i).size()));
    all.sortNoCase();
    return all;
}

void Overview::NamesUpdated(const QList<QByteArray>& removed, const QList<QByteArray>& added) {
    const auto others = [](const QList<QByteArray>& names) {
        QList<QByteArray> kept;
        for (const QByteArray& name : names)
            if (MayBeForeignPalette(std::string_view(name.constData(), std::size_t(name.size()))))
                kept.append(name);
        return kept;
    };
    // Kept up to date without a window too, because the window is later made from this list.
    m_others.update(others(removed), others(added));
    if (!m_window)
        return;
    // A name that is both removed and added was written anew, not lost, so its row is not reported
    // as gone.
    noteGoing(removed.contains(m_currentName) && !added.contains(m_currentName));
    noteComparedGoing(removed, added);
    m_window->Model()->UpdateNames(removed, added);
    noteBack(added);
}

// Starts the hold: the name stays in m_currentName while the row is away, so that noteBack can
// recognise it. A second notice during the hold is ignored, so CurrentGone is sent once for each
// loss.
void Overview::noteGoing(bool gone) {
    if (!gone || m_currentName.isEmpty() || m_holding)
        return;
    m_holding = true;
    m_movedTo.reset();
    m_currentPalette = {}; // told again in full if it comes back
    emit CurrentGone(m_currentName);
}

// An editor's save by delete and rename: the palette comes back, and its
// row is current again unless the user moved on meanwhile.
void Overview::noteBack(const QList<QByteArray>& added) {
    if (m_holding && added.contains(m_currentName))
        m_window->SetCurrentName(m_currentName);
}

// While the window is closed, the rows take the news too: its reading
// resumes with them when it opens again.
void Overview::FilesChanged(const QList<QByteArray>& names) {
    if (m_window)
        m_window->Model()->FilesChanged(names);
}

void Overview::AllChanged() {
    if (m_window)
        m_window->Model()->AllChanged();
}

// Stores the main window's palette in any case, and hands its name and its Lab colours to the
// window if there is one.
void Overview::ShownPalette(const QByteArray& name, const Palette& palette) {
    m_shownName = name;
    m_shownPalette = palette;
    if (!m_window)
        return;
    m_window->SetShownName(name.isEmpty() ? QString() : PaletteName(name));
    m_window->Model()->SetLike(name, LabOf(palette));
}

void Overview::UseFavourites(const Favourites* marks) {
    m_favourites = marks;
    if (m_window)
        m_window->Model()->SetFavourites(marks);
}

void Overview::FavouritesChanged() {
    if (m_window)
        m_window->Model()->FavouritesChanged();
}

// Needs the window, whose model owns the row. Null stands for a name without a row.
const OverviewRow* Overview::rowNamed(const QByteArray& name) const {
    const int row = m_window->Model()->RowOf(name);
    return row >= 0 ? m_window->Model()->At(row).row : nullptr;
}

std::optional<ForeignPalette> Overview::namedColoursOf(const QByteArray& name) const {
    // Only a palette with a colour: copy and export act on nothing else.
    const OverviewRow* found = rowNamed(name);
    if (found == nullptr || found->Count() == 0)
        return std::nullopt;
    // A foreign palette is copied as it was read; a palette of the viewer's own kind is converted
    // and named after its file, without the folder.
    if (found->other)
        return *found->other;
    return ForeignOf(found->palette, PaletteName(FilePart(name).toByteArray()));
}

// Starts a comparison from a clean state, so nothing of an earlier pair counts as told. Rows
// already read are told before this returns, the others when the model reports them.
void Overview::Compare(const QByteArray& first, const QByteArray& second) {
    if (!m_window)
        make();
    m_comparing = true;
    m_compared = {};
    m_compared[0].name = first;
    m_compared[1].name = second;
    keepReading();
    followCompared();
}

void Overview::EndComparing() {
    m_comparing = false;
    m_compared = {};
    // The pair is cleared first, so that keepReading sees no comparison and stops the reading if
    // the window is closed.
    if (m_window)
        keepReading();
}

// Remembers the name even without a window or a row for it. showWanted runs again at each layout
// change until the row is there.
void Overview::MakeCurrent(const QByteArray& name) {
    m_wanted = name;
    if (m_window)
        showWanted();
}

void Overview::showWanted() {
    if (m_wanted.isEmpty() || m_window->Model()->RowOf(m_wanted) < 0)
        return;
    // The wish is emptied before the window is called, so that a layout change during the call
    // finds nothing left to do, and later ones do not pull the user back.
    m_window->SetCurrentName(std::exchange(m_wanted, QByteArray()));
}

QByteArray Overview::CurrentName() const {
    return m_window ? m_window->CurrentName() : QByteArray();
}

// Marks a compared side as gone once. The mark keeps a repeated notice silent until followCompared
// finds the palette again.
void Overview::noteComparedGoing(const QList<QByteArray>& removed, const QList<QByteArray>& added) {
    for (Compared& side : m_compared)
        if (m_comparing && !side.gone && removed.contains(side.name) &&
            !added.contains(side.name)) {
            side.gone = true;
            emit ComparedGone(side.name);
        }
}

// Each compared palette as its row is read; a gone one back under its name
// (an editor's save by delete and rename) or its file under another name
// (a rename, the same file).
void Overview::followCompared() {
    if (!m_comparing)
        return;
    for (Compared& side : m_compared) {
        if (side.gone) {
            const OverviewRow* back = m_window->Model()->Rows().Find(side.name);
            if (back == nullptr || back->state == OverviewRow::State::Unread) {
                // The key is taken from a row that was read. A side without one cannot be
                // recognised under another name and waits for its old name.
                if (side.key.size < 0)
                    continue;
                const OverviewRow* moved = m_window->Model()->Rows().FindFile(side.key);
                if (moved == nullptr)
                    continue;
                // Copied because the next line overwrites it, and the signal needs both names.
                const QByteArray from = side.name;
                side.name = moved->name;
                side.gone = false;
                // Forces the colours to be told again under the new name, even if they are the
                // same as before.
                side.told = false;
                emit ComparedRenamed(from, side.name);
            } else {
                side.gone = false;
                side.told = false;
            }
        }
        const OverviewRow* row = m_window->Model()->Rows().Find(side.name);
        if (row == nullptr || row->state == OverviewRow::State::Unread)
            continue;
        // Renewed at each pass, so that a later rename is looked for by the file as it was last
        // read.
        side.key = row->key;
        std::vector<Swatch> colours = row->OpaqueSwatches();
        // The model's signals also come for other rows; without this check each of them would tell
        // both sides again.
        if (side.told && colours == side.colours)
            continue;
        side.colours = std::move(colours);
        side.told = true;
        emit ComparedPalette(side.name, side.colours);
    }
}

// Tells the current row's palette when its name or colours changed. While a lost palette is held,
// the view's own jump is kept quiet: if b goes and the view lands on c, c is noted and not told,
// and further calls with c stay silent. Choosing d ends the hold and tells d. If b returns and is
// made current, its name matches, the hold ends, and its colours are compared with the list that
// noteGoing emptied.
void Overview::followCurrent() {
    const QByteArray name = m_window->CurrentName();
    if (m_holding && name != m_currentName) {
        if (!m_movedTo) {
            m_movedTo = name; // where the view went by itself
            return;
        }
        if (name == *m_movedTo)
            return;
    }
    m_holding = false;
    const OverviewRow* row = rowNamed(name);
    if (row == nullptr)
        return;
    const OverviewRow& current = *row;
    if (current.state == OverviewRow::State::Unread)
        return; // told once read
    std::vector<Swatch> colours = current.OpaqueSwatches();
    if (name == m_currentName && colours == m_currentPalette)
        return;
    // Both members are set before the signal, so that a slot which leads back here finds the new
    // state and does not tell it twice.
    m_currentName = name;
    m_currentPalette = std::move(colours);
    emit CurrentPalette(name, m_currentPalette);
}

// Carries the main list's row over to the overview. With no row chosen there, the overview keeps
// its own current row.
void Overview::selectionChanged() {
    if (!m_window)
        return;
    const int row = m_list->ItemIndex();
    if (row >= 0)
        m_window->SetCurrentName(m_list->Items().name(row));
}
