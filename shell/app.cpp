#include "shell/app.h"

#include "handoff/editorhandoff.h"
#include "palette/palettefiles.h"
#include "palette/paletteformat.h"
#include "palette/palettetext.h"
#include "platform/dirsearch.h"
#include "platform/exception.h"
#include "platform/nativefile.h"
#include "platform/paths.h"
#include "platform/systemerror.h"
#include "settings/viewersettings.h"
#include "shell/colouractions.h"
#include "shell/commandline.h"
#include "shell/folderfollower.h"
#include "shell/formaccessibility.h"
#include "shell/sidewindows.h"
#include "shell/startup.h"
#include "shell/storagereader.h"
#include "shell/swatchgrid.h"
#include "shell/swatchinteraction.h"
#include "ui_app.h"
#include "ui_helppanel.h"
#include "widgets/application.h"
#include "widgets/folderdialog.h"
#include "widgets/svgicon.h"
#include "widgets/tshape.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <functional>
#include <utility>

TForm1* Form1 = nullptr;
QByteArray Verzeichnis;
QByteArray PalettenDatei;
QByteArray EditorPfad;

namespace {

const QString kStartCount = QStringLiteral("  0 Einträge");
const QString kChooseFolder = QStringLiteral("  Bitte Verzeichnis wählen...");
const QString kChoosePalette = QStringLiteral("  Bitte Farbschema wählen...");
const QString kReadingFolder = QStringLiteral("  Verzeichnis wird gelesen...");
const QString kFolderPrompt = QStringLiteral(
    "Bitte wählen das Verzeichnis, in dem die Tintaro Studio-Farbschemata abgelegt werden\r\n ");
const QString kNoEditorYet =
    QStringLiteral("Der Pfad zu Brelvoria Tintaro Studio wurde bislang nicht angegeben.\r\n\r\n"
                   "Bitte geben Sie den Pfad nun an.");

} // namespace

void InitApplication() {
    QApplication::setApplicationName(Application::Title);
    // The desktop matches the window to its menu entry and icon by this id.
    QGuiApplication::setDesktopFileName(QStringLiteral("de.brelvoria.TintaroStudioViewer"));
    // Drawn from the SVG at whatever size and pixel ratio it is shown. The
    // window system takes it in several sizes at once; that drawing waits
    // until the window is on the screen, as nothing inside it shows the icon.
    new AfterFirstPicture(
        qApp, [] { QApplication::setWindowIcon(SvgIcon(QStringLiteral(":/icons/viewer.svg"))); });
    InstallAccessibility();
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    Form1 = this; // the start steps reach the window through it
    loadForm();
    configureWindow();
    attachImages();
    connectHandlers();
    deferHelpPanel();
    followFolder();
    deferPastFirstPicture();
    offerColours();
    offerSideWindows();
    nameForScreenReaders();
    Application::Run([this] { FormCreate(this); });
}

TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::loadForm() {
    Ui::TForm1 form;
    form.setupUi(this);
    ToolBar1 = form.ToolBar1;
    ToolButton1 = form.ToolButton1;
    ListBox1 = form.ListBox1;
    ImageList1 = form.ImageList1;
    ToolButton2 = form.ToolButton2;
    ToolButton3 = form.ToolButton3;
    ToolButton4 = form.ToolButton4;
    ToolButton5 = form.ToolButton5;
    ToolButton6 = form.ToolButton6;
    ToolButton7 = form.ToolButton7;
    StatusBar1 = form.StatusBar1;
    Panel1 = form.Panel1;
    OpenDialog1 = form.OpenDialog1;
    m_components = {ToolBar1,    ToolButton1, ListBox1,    ImageList1,  ToolButton2,
                    ToolButton3, ToolButton4, ToolButton5, ToolButton6, ToolButton7,
                    StatusBar1,  Panel1,      OpenDialog1};
}

void TForm1::deferHelpPanel() {
    // The help panel is hidden at start and its text is long: its memo and
    // button are made before the panel first shows, when anything first
    // looks for them, or once the first picture is on the screen.
    Panel1->SetContentMaker([this] { loadHelpPanel(); });
    Memo1.SetMaker([this] { Panel1->EnsureContent(); });
    Button1.SetMaker([this] { Panel1->EnsureContent(); });
}

void TForm1::deferPastFirstPicture() {
    // What nothing in the first picture needs waits until it is on the
    // screen: the help panel's content, and the watch on a folder listed at
    // start (adding it walks the folder's entries in the kernel; a change in
    // between shows in the folder's change stamp when the watch is ready).
    new AfterFirstPicture(this, [this] {
        Panel1->EnsureContent();
        m_follower->AllowWatching();
        InstallGermanQtTexts();
    });
}

void TForm1::loadHelpPanel() {
    Ui::HelpPanel form;
    form.setupUi(Panel1);
    Memo1.Set(form.Memo1);
    Button1.Set(form.Button1);
    // In the order of creation the form declares: after the panel.
    const qsizetype after = m_components.indexOf(Panel1) + 1;
    m_components.insert(after, form.Button1);
    m_components.insert(after, form.Memo1);
    form.Memo1->setAccessibleName(QStringLiteral("Hilfe"));
    connect(form.Button1, &QPushButton::clicked, this,
            [this, button = form.Button1] { Application::Run([&] { Button1Click(button); }); });
}

void TForm1::configureWindow() {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(564, 404);
    setAcceptDrops(true); // a folder or a palette from the file manager
    applyBackground();
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    // The window opens centred on the desktop.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TForm1::applyBackground() {
    // The window, and the panels that take its colour, show the button face
    // of the moment; the covers resolve the same colour when they paint.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ToQColor(Color()));
    setPalette(colours);
}

void TForm1::changeEvent(QEvent* event) {
    // The desktop's colours changed while the window is open: the background
    // takes the button face of the moment (setting it comes back here once,
    // with nothing left to change).
    if (event->type() == QEvent::PaletteChange &&
        palette().color(QPalette::Window) != ToQColor(Color()))
        applyBackground();
    QWidget::changeEvent(event);
}

void TForm1::attachImages() {
    for (TToolButton* button : {ToolButton1, ToolButton2, ToolButton3, ToolButton4})
        button->setIcon(ImageList1->icon(button->ImageIndex()));
}

void TForm1::connectHandlers() {
    connect(qApp, &QGuiApplication::commitDataRequest, this, &TForm1::SessionEnds);
    // Each handler runs through Application::Run, by click and by key alike.
    const auto handle = [this](QObject* sender, void (TForm1::*handler)(QObject*)) {
        return [this, sender, handler] { Application::Run([&] { (this->*handler)(sender); }); };
    };
    connect(ToolButton1, &QToolButton::clicked, this,
            handle(ToolButton1, &TForm1::ToolButton1Click));
    connect(ToolButton2, &QToolButton::clicked, this,
            handle(ToolButton2, &TForm1::ToolButton2Click));
    connect(ToolButton3, &QToolButton::clicked, this,
            handle(ToolButton3, &TForm1::ToolButton3Click));
    connect(ToolButton4, &QToolButton::clicked, this,
            handle(ToolButton4, &TForm1::ToolButton4Click));
    connect(ListBox1, &TListBox::Click, this, handle(ListBox1, &TForm1::ListBox1Click));

    const auto key = [this](QKeySequence sequence, auto slot) {
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, slot);
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_O), handle(ToolButton1, &TForm1::ToolButton1Click));
    key(QKeySequence(Qt::CTRL | Qt::Key_E), handle(ToolButton2, &TForm1::ToolButton2Click));
    key(QKeySequence(Qt::Key_F1), handle(ToolButton3, &TForm1::ToolButton3Click));
    key(QKeySequence(Qt::CTRL | Qt::Key_Q), handle(ToolButton4, &TForm1::ToolButton4Click));
    key(QKeySequence(Qt::Key_F5), [this] { Application::Run([this] { ListeAktualisieren(); }); });
    key(QKeySequence(Qt::Key_Escape), [this] {
        if (Panel1->isVisible())
            Application::Run([this] { Button1Click(Button1); });
    });
}

void TForm1::followFolder() {
    m_reader = new StorageReader(this);
    m_follower = new FolderFollower(this);
    // After any reading under way: changes that keep coming to a folder on
    // slow storage never restart its reading.
    connect(m_follower, &FolderFollower::ReadFolderAgain, this,
            [this] { Application::Run([this] { refreshList(ReadLane::Order::AfterRunning); }); });
    connect(m_follower, &FolderFollower::NamesChanged, this,
            [this](const QList<QByteArray>& names) {
                Application::Run([&] { EintraegeAktualisieren(names); });
            });
    connect(m_follower, &FolderFollower::ShownFileChanged, this, [this] {
        if (m_shown.Chosen() && m_shown.Folder() == Verzeichnis)
            Application::Run([this] { PaletteOeffnen(); });
    });
}

void TForm1::EintraegeAktualisieren(const QList<QByteArray>& names) {
    if (Verzeichnis.isEmpty() || ListBox1 == nullptr)
        return;
    if (m_reader->ListingBusy()) {
        // A reading under way may have missed them: one more after it does not.
        refreshList(ReadLane::Order::AfterRunning);
        return;
    }
    m_reader->SortNames(Verzeichnis, names,
                        [this, folder = Verzeichnis](const QList<QByteArray>& removed,
                                                     const QList<QByteArray>& added) {
                            if (folder != Verzeichnis)
                                return;
                            ListBox1->UpdateNames(EditorPalettes(removed), EditorPalettes(added));
                            m_side->NamesUpdated(removed, added);
                            markShownEntry();
                            showCount();
                        });
}

void TForm1::markShownEntry() {
    // The list marks the palette that the grid shows, by its name: gone while
    // its file is gone (an editor's save by delete and rename), back with it.
    if (m_shown.Chosen())
        ListBox1->SelectName(m_shown.NameIn(Verzeichnis));
}

void TForm1::offerColours() {
    m_colours = new ColourActions(this, ListBox1, m_shown);
    m_colours->OfferFolderLook(
        [this](const QByteArray& folder) { return m_reader->FolderThereInTime(folder); });
    auto* swatches = new SwatchInteraction(
        this, [this](QPoint point) { return slotInUseAt(point); },
        [this](int slot) { return slotColour(slot); });
    connect(swatches, &SwatchInteraction::CopyColour, this,
            [this](int slot) { Application::Run([&] { FarbwertKopieren(slot); }); });
}

void TForm1::offerSideWindows() {
    m_side = new SideWindows(this, ListBox1, m_colours, m_follower);
    connect(m_side, &SideWindows::QuitWanted, this,
            [this] { Application::Run([this] { ToolButton4Click(ToolButton4); }); });
    connect(m_side, &SideWindows::OpenWanted, this,
            [this](const QByteArray& path) { Application::Run([&] { PfadOeffnen(path); }); });
    m_colours->OfferOverview([this] { UebersichtOeffnen(); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_U), this), &QShortcut::activated, this,
            [this] { Application::Run([this] { UebersichtOeffnen(); }); });
    m_colours->OfferCheck([this] { FarbenPruefen(); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this), &QShortcut::activated, this,
            [this] { Application::Run([this] { FarbenPruefen(); }); });
}

void TForm1::UebersichtOeffnen() {
    m_side->OpenOverview();
}

void TForm1::FarbenPruefen() {
    m_side->OpenCheck();
}

int TForm1::slotInUseAt(QPoint point) const {
    const int slot = SwatchGrid::SlotAt(point);
    // The shapes let the mouse through; any control found there lies over
    // the grid (the help panel).
    if (slot == 0 || childAt(point) != nullptr)
        return 0;
    const TShape* cover = shape(SwatchGrid::CoverLayer, slot);
    return cover != nullptr && cover->isHidden() ? slot : 0;
}

TColor TForm1::slotColour(int slot) const {
    const TShape* square = shape(SwatchGrid::InnerLayer, slot);
    return square != nullptr ? square->brushColor() : clBlack;
}

void TForm1::FarbwertKopieren(int slot) {
    m_colours->CopyColour(slotColour(slot));
}

void TForm1::FarbwerteKopieren() {
    m_colours->CopyPalette();
}

void TForm1::GimpPaletteExportieren() {
    m_colours->ExportPalette();
}

void TForm1::nameForScreenReaders() {
    ListBox1->setAccessibleName(QStringLiteral("Farbschemata"));
}

void TForm1::FormCreate(QObject*) {
    StatusBar1->SetPanelText(0, kStartCount);
    StatusBar1->SetPanelText(1, kChooseFolder);
    const ViewerSettings settings = ReadSettings(SettingsPath());
    Verzeichnis = settings.verzeichnis;
    EditorPfad = settings.editorPfad;
    if (!Verzeichnis.isEmpty())
        Verzeichnisladen();
    buildSwatchGrid();
}

void TForm1::buildSwatchGrid() {
    // All 16 covers are shown at start, in the window's own colour: the
    // first picture is the same without them. The shapes come when anything
    // first looks for one (the first preview, a screen reader), and the
    // first picture costs no shape.
    m_gridWanted = true;
}

void TForm1::ensureSwatchGrid() {
    if (!m_gridWanted || m_gridBuilt)
        return;
    m_gridBuilt = true;
    // Every control of the form lies over the shapes.
    const std::vector<TShape*> shapes = SwatchGrid::Build(this, Color(), ToolBar1);
    m_components.append(QList<QObject*>(shapes.begin(), shapes.end()));
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The session's save dealt with these settings already; the session may
    // be ending, with nobody there to answer a box.
    if (m_savedForSession && m_savedForSession->verzeichnis == Verzeichnis &&
        m_savedForSession->editorPfad == EditorPfad) {
        event->accept();
        return;
    }
    // A save that fails keeps the window open, unless the user leaves
    // without it; a later close tries again.
    bool leave = false;
    try {
        FormClose(this);
        leave = true;
    } catch (const EIniFileException& error) {
        leave =
            Application::AskToQuitUnsaved(Application::WithReason(error.Message(), error.Reason()));
    } catch (...) {
        Application::ShowCurrentException();
    }
    event->setAccepted(leave);
}

void TForm1::SessionEnds() {
    // The session manager asks to save before the session ends. Nobody may
    // be there to answer a box, and the logout can still be cancelled: save
    // if possible, say so if not, and go on running; the program ends when
    // the session really ends (its close then asks nothing).
    try {
        FormClose(this);
    } catch (const EIniFileException& error) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(Application::WithReason(error.Message(), error.Reason())));
    } catch (...) {
        std::fprintf(stderr, "Die Einstellungen wurden nicht gespeichert\n");
    }
    std::fflush(stderr);
    m_savedForSession = ViewerSettings{Verzeichnis, EditorPfad};
}

void TForm1::FormClose(QObject*) {
    if (PalettenDatei.isEmpty())
        return;
    SaveSettings(SettingsPath(), {Verzeichnis, EditorPfad});
}

void TForm1::ToolButton3Click(QObject*) {
    Panel1->setVisible(true);
}

void TForm1::Button1Click(QObject*) {
    Panel1->setVisible(false);
}

void TForm1::ToolButton4Click(QObject*) {
    Form1->close();
}

void TForm1::ToolButton1Click(QObject*) {
    // The listed folder is looked at beside the window's thread: its
    // storage may have stopped answering, the likeliest reason to choose.
    if (SelectDirectory(kFolderPrompt, QString(), Verzeichnis, [this](const QByteArray& folder) {
            return m_reader->FolderThereInTime(folder);
        }))
        Verzeichnisladen();
    coverGrid();
}

void TForm1::showCount() {
    StatusBar1->SetPanelText(0, QStringLiteral("  %1 Einträge").arg(ListBox1->Count()));
}

void TForm1::coverGrid() {
    coverSlots();
    m_shown.Clear();
    m_side->PaletteCleared();
    m_follower->SetShownName({});
    m_reader->ForgetPalettes(); // a read still under way shows nothing
}

void TForm1::coverSlots() const {
    for (int slot = 1; slot <= SwatchGrid::Slots; ++slot)
        setCovered(slot, true);
}

void TForm1::Verzeichnisladen() {
    listFolder({});
}

void TForm1::listFolder(std::function<void()> then) {
    // Watched from this reading on: a change seen later is a change after it.
    m_follower->Listing(Verzeichnis);
    const bool inTime = m_reader->List(
        Verzeichnis, ReadLane::Order::ReplaceRunning,
        [this, then = std::move(then)](FolderListing listing) {
            m_follower->Listed(listing.folder, listing.state);
            ListBox1->SetEntries(listing.names ? std::move(*listing.names) : NameList());
            m_side->NamesNow(Verzeichnis, ListBox1->Items().names(), listing.others);
            showCount();
            StatusBar1->SetPanelText(1, kChoosePalette);
            if (then)
                then();
        });
    if (!inTime) {
        // Slow storage: the window answers meanwhile, and says why the list
        // is empty.
        ListBox1->SetEntries(NameList());
        m_side->NamesNow(Verzeichnis, ListBox1->Items().names(), {});
        showCount();
        StatusBar1->SetPanelText(1, kReadingFolder);
    }
}

void TForm1::PfadOeffnen(const QByteArray& path) {
    // Looked at beside the window's thread: a path on a share that stopped
    // answering never freezes the start or a drop.
    const bool inTime = m_reader->Resolve(path, [this](const OpenTarget& target) {
        if (!target.error.isEmpty())
            throw Exception(target.error);
        Verzeichnis = target.folder;
        coverGrid();
        listFolder([this, palette = target.palette, other = target.other] {
            if (!palette.isEmpty())
                if (const int row = ListBox1->Items().find(palette); row >= 0)
                    ListBox1->SelectAsUser(row);
            if (!other.isEmpty())
                m_side->OpenOverviewOn(other); // another format: the main list has no row of it
        });
    });
    if (!inTime)
        StatusBar1->SetPanelText(
            1, QStringLiteral("  %1 wird gesucht...").arg(QFile::decodeName(path)));
}

namespace {

// The one local file or folder that a drop carries, as the file system's
// bytes (taken from the URL's own percent-encoding, so that a name that is
// no valid text keeps its bytes); nothing for anything else.
std::optional<QByteArray> droppedPath(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return std::nullopt;
    const QByteArray path =
        QByteArray::fromPercentEncoding(urls.first().path(QUrl::FullyEncoded).toLatin1());
    return path.isEmpty() ? std::nullopt : std::optional<QByteArray>(path);
}

} // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event); // the same answer on entering as on moving
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    if (droppedPath(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore(); // the cursor says no
}

void TForm1::dropEvent(QDropEvent* event) {
    const std::optional<QByteArray> path = droppedPath(event->mimeData());
    if (!path) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // After the drop has ended, so that an error box does not hold up the
    // program the file came from.
    QTimer::singleShot(0, this,
                       [this, path = *path] { Application::Run([&] { PfadOeffnen(path); }); });
}

void TForm1::ListeAktualisieren() {
    refreshList(ReadLane::Order::ReplaceRunning);
}

void TForm1::refreshList(ReadLane::Order order) {
    if (Verzeichnis.isEmpty() || ListBox1 == nullptr)
        return;
    m_follower->Listing(Verzeichnis);
    m_reader->List(Verzeichnis, order, [this](FolderListing listing) {
        if (listing.folder != Verzeichnis)
            return;
        // The folder under the path, watched anew if it is another.
        m_follower->Listed(listing.folder, listing.state);
        if (!listing.names && listing.missing) {
            // The folder is gone: none of its palettes is there any more.
            listing.names = NameList();
            coverGrid();
        }
        if (!listing.names)
            return; // there but unreadable (permissions, I/O): keep what is shown
        ListBox1->UpdateEntries(std::move(*listing.names));
        m_side->NamesNow(Verzeichnis, ListBox1->Items().names(), listing.others);
        markShownEntry();
        showCount();
        if (StatusBar1->PanelText(1) == kReadingFolder)
            StatusBar1->SetPanelText(1, kChoosePalette); // a first reading it replaced is done
    });
}

void TForm1::ListBox1Click(QObject*) {
    const int index = ListBox1->ItemIndex();
    if (index < 0)
        return; // a selection event without a selected entry changes nothing
    PalettenDatei = ListBox1->Items().name(index);
    StatusBar1->SetPanelText(1, QStringLiteral("  ") + ListBox1->Items().text(index));
    PaletteOeffnen();
}

void TForm1::PaletteOeffnen() {
    m_shown.Ask(Verzeichnis, PalettenDatei);
    m_follower->SetShownName(PalettenDatei);
    const bool inTime = m_reader->ReadPaletteFile(
        Verzeichnis, PalettenDatei,
        [this, folder = Verzeichnis, name = PalettenDatei](const Palette& colours) {
            if (!m_shown.Asks(folder, name))
                return; // another palette was chosen since
            m_shown.Show(colours);
            showShownPalette();
            m_side->PaletteShown(m_shown.Folder(), m_shown.Name(), m_shown.Slots());
        });
    // Slow storage: another palette than the one shown keeps the grid
    // covered until it comes.
    if (!inTime && !m_shown.Shown())
        coverSlots();
}

void TForm1::showShownPalette() {
    const Palette& palette = m_shown.Slots();
    for (int slot = 1; slot <= SwatchGrid::Slots; ++slot) {
        const PaletteSlot& entry = palette[static_cast<std::size_t>(slot - 1)];
        if (!entry.inUse) {
            setCovered(slot, true);
            continue;
        }
        const std::array<TColor, 4> layers = LayerColours(entry.colour);
        for (int layer = 1; layer <= SwatchGrid::InnerLayer; ++layer)
            setFill(layer, slot, layers[static_cast<std::size_t>(layer - 1)]);
        setCovered(slot, false);
    }
}

void TForm1::ToolButton2Click(QObject*) {
    const QByteArray parameter = EditorParameter(Verzeichnis, PalettenDatei);
    if (MustAskForEditor(EditorPfad))
        askForEditor();
    if (const std::optional<QString> failure = OpenInEditor(EditorPfad, parameter))
        throw Exception(*failure);
}

void TForm1::askForEditor() {
    Application::MessageBox(kNoEditorYet);
    OpenDialog1->setInitialDir(EditorSearchFolder(EditorPfad));
    if (OpenDialog1->Execute())
        EditorPfad = OpenDialog1->FileName();
}

namespace {

// Names are identifiers: only the letters A to Z have a case that is ignored.
bool sameName(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return false;
    const auto fold = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 32) : c;
    };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i]))
            return false;
    return true;
}

} // namespace

QObject* TForm1::FindComponent(const QString& name) const {
    // A look-up is what brings the grid: its shapes are owned components
    // from the start on, whenever they are made.
    const_cast<TForm1*>(this)->ensureSwatchGrid();
    for (QObject* component : m_components)
        if (sameName(component->objectName(), name))
            return component;
    // The help panel's memo and button are found before they are made, too.
    if (!Memo1.Made()) {
        Panel1->EnsureContent();
        return FindComponent(name);
    }
    return nullptr;
}

TShape* TForm1::shape(int layer, int slot) const {
    QObject* component = FindComponent(SwatchGrid::ShapeName(layer, slot));
    if (component == nullptr)
        return nullptr; // the grid was never built: a start step failed
    auto* found = qobject_cast<TShape*>(component);
    if (found == nullptr)
        throw EInvalidCast(QStringLiteral("Ungültige Typumwandlung"));
    return found;
}

void TForm1::setFill(int layer, int slot, TColor colour) const {
    if (TShape* square = shape(layer, slot)) {
        square->setBrushColor(colour);
        if (layer == SwatchGrid::InnerLayer)
            AnnounceSlot(square, false);
    }
}

void TForm1::setCovered(int slot, bool covered) const {
    TShape* cover = shape(SwatchGrid::CoverLayer, slot);
    if (cover == nullptr || cover->isHidden() == !covered)
        return;
    cover->setVisible(covered);
    AnnounceSlot(shape(SwatchGrid::InnerLayer, slot), true);
}
