/*
 * Joins the overview, the colour check, the comparison and the favourite marks to the main window
 * by signals and a small copy of what it shows. The constructor makes them, shares out the vision,
 * colour order and mark size, and connects the rest through the wire methods. Afterwards
 * PaletteShown, PaletteCleared, NamesNow and NamesUpdated keep the copy current, and the handlers
 * read it when they run. The listed folder and the shown palette's folder are held apart because
 * they can differ for a time.
 */
#include "shell/sidewindows.h"

#include "collection/collectionnames.h"
#include "colourcheck/colourcheck.h"
#include "colourcheck/colourorderchoice.h"
#include "colourcheck/marksizechoice.h"
#include "colourcheck/visionchoice.h"
#include "compare/comparechooser.h"
#include "compare/comparison.h"
#include "overview/overview.h"
#include "overview/overviewsettings.h"
#include "overview/overviewwindow.h"
#include "palette/paletteswatches.h"
#include "palette/palettetext.h"
#include "platform/exception.h"
#include "settings/viewersettings.h"
#include "shell/colouractions.h"
#include "shell/favouritemarks.h"
#include "shell/folderfollower.h"
#include "widgets/application.h"
#include "widgets/tlistbox.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace {

// A choice shared by the windows, written when it is made; a file that
// cannot be written keeps it for the run (the overview's own save says
// nothing either).
template <class Save> void keepChoice(Save save) {
    try {
        save();
    } catch (const EIniFileException&) {
    }
}

} // namespace

SideWindows::SideWindows(QWidget* mainWindow, TListBox* list, ColourActions* colours,
                         FolderFollower* follower)
    : QObject(mainWindow), m_mainWindow(mainWindow), m_list(list), m_colours(colours) {
    m_overview = new Overview(mainWindow, list);
    m_check = new ColourCheck(mainWindow);
    m_favourites = new FavouriteMarks(mainWindow, SettingsPath());
    m_comparison = new Comparison(mainWindow);
    // Files whose content may have changed; the names come with the list's
    // batches.
    connect(follower, &FolderFollower::NamesChanged, m_overview, &Overview::FilesChanged);
    connect(follower, &FolderFollower::ReadFolderAgain, m_overview, &Overview::AllChanged);
    // One vision for the overview and the check, kept for the next run.
    const OverviewSettings kept = ReadOverviewSettings(SettingsPath());
    m_vision = new SharedVision(kept.visionForm, kept.visionStrength, this);
    m_overview->ShareVision(m_vision);
    m_check->ShareVision(m_vision);
    // One order of the colours too, kept as soon as it is chosen.
    auto* order = new SharedColourOrder(kept.colourOrder, this);
    m_overview->ShareColourOrder(order);
    m_check->ShareColourOrder(order);
    m_comparison->ShareColourOrder(order);
    connect(order, &SharedColourOrder::Changed, this,
            [order] { keepChoice([order] { SaveColourOrder(SettingsPath(), order->Order()); }); });
    // And one size of the marks judged for.
    auto* size = new SharedMarkSize(kept.markSize, this);
    m_overview->ShareMarkSize(size);
    m_check->ShareMarkSize(size);
    connect(size, &SharedMarkSize::Changed, this,
            [size] { keepChoice([size] { SaveMarkSize(SettingsPath(), size->Size()); }); });
    m_visionSave.setSingleShot(true);
    // Each change starts the timer afresh, so a run through many strengths ends in one write:
    // changes at 0, 100 and 300 ms are saved together at about 700 ms.
    m_visionSave.setInterval(400);
    connect(&m_visionSave, &QTimer::timeout, this, &SideWindows::saveVision);
    connect(m_vision, &SharedVision::Changed, &m_visionSave, qOverload<>(&QTimer::start));
    // Opened first beside the main window and the overview, where it shows.
    const auto overviewWindow = [this]() -> const QWidget* { return m_overview->Window(); };
    m_check->KeepBeside(overviewWindow);
    m_comparison->KeepBeside(overviewWindow);
    wireOverview();
    wireCheck();
    wireFavourites();
    wireComparison();
}

SideWindows::~SideWindows() {
    // A running timer means a change not yet written. m_vision is a child of this object and is
    // deleted only after this body, so it can still be read here.
    if (m_visionSave.isActive())
        saveVision();
}

void SideWindows::saveVision() {
    m_visionSave.stop();
    keepChoice([this] { SaveVision(SettingsPath(), m_vision->Form(), m_vision->Strength()); });
}

void SideWindows::wireOverview() {
    // A row chosen there is chosen here, as a click in the list.
    connect(m_overview, &Overview::Chosen, this, [this](const QByteArray& name) {
        // A palette of another folder of the collection: the main window
        // goes there, as the folder chooser would take it.
        if (IsPathName(name)) {
            emit OpenWanted(name);
            return;
        }
        // The job holds name by reference, so it counts on Run finishing it before returning; the
        // same holds for the other [&] jobs below. A name the list does not hold selects nothing.
        Application::Run([&] {
            if (const int row = m_list->Items().find(name); row >= 0)
                m_list->SelectAsUser(row);
        });
    });
    connect(m_overview, &Overview::CopyWanted, this, [this](const ForeignPalette& palette) {
        Application::Run([&] { m_colours->CopyPaletteOf(palette); });
    });
    connect(m_overview, &Overview::ExportWanted, this,
            [this](QWidget* over, const QByteArray& name, const ForeignPalette& palette) {
                // The name may be a path into another folder of the collection, so folder and file
                // are worked out against the folder listed when the signal comes.
                const FileLocation at = LocationInCollection(m_folder, name);
                Application::Run([&] { m_colours->ExportOf(over, at.folder, at.file, palette); });
            });
    connect(m_overview, &Overview::QuitWanted, this, &SideWindows::QuitWanted);
    connect(m_check, &ColourCheck::QuitWanted, this, &SideWindows::QuitWanted);
    connect(m_comparison, &Comparison::QuitWanted, this, &SideWindows::QuitWanted);
}

void SideWindows::wireCheck() {
    // The overview's rows are judged too, and followed while it was opened there.
    connect(m_overview, &Overview::CheckWanted, m_check,
            [this](const QByteArray& name, const std::vector<Swatch>& colours) {
                // The source goes along with Open, Follow and Gone, so that the check can tell an
                // overview row from the main window's palette, which may bear the same name.
                m_check->Open(name, colours, ColourCheck::Source::Overview);
            });
    connect(m_overview, &Overview::CurrentPalette, m_check,
            [this](const QByteArray& name, const std::vector<Swatch>& colours) {
                m_check->Follow(name, colours, ColourCheck::Source::Overview);
            });
    connect(m_overview, &Overview::CurrentGone, m_check,
            [this](const QByteArray& name) { m_check->Gone(name, ColourCheck::Source::Overview); });
}

void SideWindows::wireFavourites() {
    // Both callbacks look at the shown palette when they are called, so they need no renewal when
    // it changes. With nothing shown the first says false and the second does nothing.
    m_colours->OfferFavourite(
        [this] {
            return !m_shownName.isEmpty() && m_favourites->IsMarked(m_shownFolder, m_shownName);
        },
        [this] { toggleShownFavourite(); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), m_mainWindow), &QShortcut::activated,
            this, [this] { Application::Run([this] { toggleShownFavourite(); }); });
    // The overview is given the address of the marks, not a copy, so m_favourites has to outlive
    // its use of them; the Changed signal below tells it when they differ.
    m_overview->UseFavourites(&m_favourites->Marks());
    connect(m_overview, &Overview::FavouriteWanted, this, [this](const QByteArray& name) {
        const FileLocation at = LocationInCollection(m_folder, name);
        Application::Run([&] { m_favourites->Toggle(at.folder, at.file); });
    });
    connect(m_favourites, &FavouriteMarks::Changed, m_overview, &Overview::FavouritesChanged);
}

void SideWindows::toggleShownFavourite() {
    if (!m_shownName.isEmpty())
        m_favourites->Toggle(m_shownFolder, m_shownName);
}

void SideWindows::wireComparison() {
    // The overview's row beside the palette the main window shows.
    connect(m_overview, &Overview::CompareWanted, this,
            [this](const QByteArray& name, const std::vector<Swatch>& colours) {
                compare(name, colours);
            });
    // Both palettes followed through the overview's rows, read while it lasts.
    connect(m_overview, &Overview::ComparedPalette, m_comparison, &Comparison::Follow);
    connect(m_overview, &Overview::ComparedGone, m_comparison, &Comparison::Gone);
    connect(m_overview, &Overview::ComparedRenamed, m_comparison, &Comparison::Renamed);
    connect(m_comparison, &Comparison::Ended, m_overview, &Overview::EndComparing);
    // From the main window: the partner chosen in a small list.
    m_colours->OfferCompare([this] { OpenComparison(); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K), m_mainWindow),
            &QShortcut::activated, this,
            [this] { Application::Run([this] { OpenComparison(); }); });
}

// The partner is picked from the main list, so the shown palette must be of the listed folder.
// After NamesNow with another folder m_shownFolder can still be the old one, and then nothing
// opens.
void SideWindows::OpenComparison() {
    if (m_shownName.isEmpty() || m_shownFolder != m_folder)
        return;
    QList<QByteArray> names = m_list->Items().names().toList();
    names.removeAll(m_shownName);
    const QByteArray current = m_overview->CurrentName();
    // The overview's current row is handed along unless it is the shown palette, which was just
    // taken out of names: with A shown, a current B passes B, a current A passes an empty name.
    // Without a partner chosen nothing is compared.
    if (const std::optional<QByteArray> partner =
            CompareChooser::Ask(m_mainWindow, PaletteName(m_shownName), names,
                                current != m_shownName ? current : QByteArray()))
        compare(*partner, {}); // its colours come as its row is read
}

void SideWindows::compare(const QByteArray& name, const std::vector<Swatch>& colours) {
    if (m_shownName.isEmpty() || m_shownFolder != m_folder)
        return;
    // Opened before the overview is told, so that palettes reported through ComparedPalette meet a
    // comparison that already has both names. The partner's colours may still be empty here.
    m_comparison->Open(m_shownName, SwatchesOf(m_shownPalette), name, colours);
    m_overview->Compare(m_shownName, name);
}

void SideWindows::PaletteShown(const QByteArray& folder, const QByteArray& name,
                               const Palette& palette) {
    // Stored before the windows are told, so a handler set off by these calls already reads the
    // new palette.
    m_shownFolder = folder;
    m_shownName = name;
    m_shownPalette = palette;
    m_check->Follow(name, SwatchesOf(palette));
    m_overview->ShownPalette(name, palette);
}

void SideWindows::PaletteCleared() {
    m_shownFolder.clear();
    m_shownName.clear();
    m_shownPalette = {};
    m_check->Follow({}, {});
    m_overview->ShownPalette({}, {});
}

void SideWindows::NamesNow(const QByteArray& folder, const NameList& names,
                           const NameList& others) {
    // Tested before m_folder is replaced, since only the same folder listed again can show that
    // the palette has gone. With x shown from A, a new listing of A without x reports it gone; a
    // listing of B does not.
    if (folder == m_folder && !m_shownName.isEmpty() && m_shownFolder == folder &&
        !names.find(m_shownName))
        m_check->Gone(m_shownName, ColourCheck::Source::MainWindow);
    // Set first, so that names the overview signals while taking the list are placed in the new
    // folder.
    m_folder = folder;
    m_overview->FolderListed(folder, names, others);
}

void SideWindows::NamesUpdated(const QList<QByteArray>& removed, const QList<QByteArray>& added) {
    // A name both taken away and added counts as still there: with x and y removed and x added, a
    // shown x is kept and a shown y is reported gone.
    if (m_shownFolder == m_folder && removed.contains(m_shownName) && !added.contains(m_shownName))
        m_check->Gone(m_shownName, ColourCheck::Source::MainWindow);
    m_overview->NamesUpdated(removed, added);
}

void SideWindows::OpenOverview() {
    m_overview->Open();
}

void SideWindows::OpenOverviewOn(const QByteArray& name) {
    m_overview->Open();
    m_overview->MakeCurrent(name);
}

// With nothing shown the check is still asked to open, on an empty name and an empty palette.
void SideWindows::OpenCheck() {
    m_check->Open(m_shownName, SwatchesOf(m_shownPalette));
}
