#include "shell/app.h"

#include "handoff/editorhandoff.h"
#include "palette/paletteformat.h"
#include "palette/palettetext.h"
#include "platform/dirsearch.h"
#include "platform/exception.h"
#include "platform/nativefile.h"
#include "platform/paths.h"
#include "platform/systemerror.h"
#include "settings/viewersettings.h"
#include "shell/commandline.h"
#include "shell/formaccessibility.h"
#include "shell/swatchgrid.h"
#include "ui_app.h"
#include "ui_helppanel.h"
#include "widgets/application.h"
#include "widgets/folderdialog.h"
#include "widgets/savedialog.h"
#include "widgets/svgicon.h"
#include "widgets/tshape.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QSessionManager>
#include <QShortcut>
#include <QTimer>
#include <QToolTip>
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
const QString kFolderPrompt = QStringLiteral(
    "Bitte wählen das Verzeichnis, in dem die Tintaro Studio-Farbschemata abgelegt werden\r\n ");
const QString kNoEditorYet =
    QStringLiteral("Der Pfad zu Brelvoria Tintaro Studio wurde bislang nicht angegeben.\r\n\r\n"
                   "Bitte geben Sie den Pfad nun an.");
constexpr QByteArrayView kPalettePattern = ".qvp";

// Runs a job once the first window has been exposed and painted, as soon as
// the event loop is free: work that nothing in the first picture needs.
class AfterFirstPicture : public QObject {
public:
    AfterFirstPicture(QObject* owner, std::function<void()> job)
        : QObject(owner), m_job(std::move(job)) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Expose && !m_done) {
            m_done = true;
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                m_job();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> m_job;
    bool m_done = false;
};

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
    deferPastFirstPicture();
    followFolder();
    offerColours();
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
        m_firstPictureShown = true;
        Panel1->EnsureContent();
        if (m_watchWanted)
            watchFolder();
    });
}

void TForm1::watchFolder() {
    m_watchWanted = !m_firstPictureShown;
    if (!m_watchWanted)
        m_folderWatch.Watch(Verzeichnis);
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
    m_relistTimer.setSingleShot(true);
    m_rereadTimer.setSingleShot(true);
    connect(&m_relistTimer, &QTimer::timeout, this,
            [this] { Application::Run([this] { applyFolderChanges(); }); });
    connect(&m_rereadTimer, &QTimer::timeout, this, [this] {
        if (m_previewShown)
            Application::Run([this] { PaletteOeffnen(); });
    });
    connect(&m_folderWatch, &FolderWatch::EntryChanged, this, &TForm1::folderEntryChanged);
    // The watch comes a moment after the listing: a change of the list in
    // between shows in the folder's change stamp; the shown palette, one
    // small file, is simply read again.
    connect(&m_folderWatch, &FolderWatch::Ready, this, [this] {
        if (FolderChangeStamp(Verzeichnis) != m_listedStamp) {
            m_relistAll = true;
            scheduleRelist();
        }
        scheduleReread();
    });
    connect(&m_folderWatch, &FolderWatch::AnythingChanged, this, [this] {
        m_relistAll = true;
        scheduleRelist();
        scheduleReread();
    });
}

void TForm1::folderEntryChanged(const QByteArray& name) {
    if (NameEndsWith(name, kPalettePattern)) {
        m_changedNames.insert(name);
        scheduleRelist();
    }
    if (name == PalettenDatei)
        scheduleReread();
}

void TForm1::applyFolderChanges() {
    // Names one by one, without reading the folder; many at once (an archive
    // unpacked), or changes the watch could not name, by reading it whole.
    constexpr qsizetype kOneByOne = 256;
    if (m_relistAll || m_changedNames.size() > kOneByOne) {
        ListeAktualisieren();
        return;
    }
    m_lastRelist.start();
    const QSet<QByteArray> names = std::exchange(m_changedNames, {});
    for (const QByteArray& name : names)
        EintragAktualisieren(name);
}

void TForm1::EintragAktualisieren(const QByteArray& name) {
    if (Verzeichnis.isEmpty() || ListBox1 == nullptr)
        return;
    ListBox1->UpdateEntry(name, IsListedEntry(Verzeichnis, name, kPalettePattern));
    showCount();
}

void TForm1::scheduleRelist() {
    // A burst of changes (an archive unpacked) costs one re-list per 200 ms.
    constexpr qint64 kInterval = 200;
    if (m_relistTimer.isActive())
        return;
    const qint64 since = m_lastRelist.isValid() ? m_lastRelist.elapsed() : kInterval;
    m_relistTimer.start(static_cast<int>(std::max<qint64>(0, kInterval - since)));
}

void TForm1::scheduleReread() {
    // A save comes as several events close together: one read after them.
    if (m_previewShown && !m_rereadTimer.isActive())
        m_rereadTimer.start(20);
}

void TForm1::offerColours() {
    const auto key = [this](QKeySequence sequence, auto slot) {
        connect(new QShortcut(sequence, this), &QShortcut::activated, this,
                [slot] { Application::Run(slot); });
    };
    key(QKeySequence::Copy, [this] { FarbwerteKopieren(); });
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { GimpPaletteExportieren(); });
    // The list's menu, by mouse and by the keyboard's menu keys.
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBox1, &QWidget::customContextMenuRequested, this, &TForm1::showListMenu);
    for (const QKeySequence& sequence :
         {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        auto* shortcut = new QShortcut(sequence, ListBox1);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            const QModelIndex current = ListBox1->currentIndex();
            showListMenu(current.isValid() ? ListBox1->visualRect(current).center() : QPoint(4, 4));
        });
    }
}

void TForm1::showListMenu(QPoint at) {
    QMenu menu(this);
    menu.setAccessibleName(QStringLiteral("Farbschema"));
    QAction* copy = menu.addAction(QStringLiteral("Farbwerte kopieren"));
    copy->setShortcut(QKeySequence::Copy);
    QAction* gimp = menu.addAction(QStringLiteral("Als GIMP-Palette exportieren…"));
    gimp->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    copy->setEnabled(m_previewShown);
    gimp->setEnabled(m_previewShown);
    QAction* chosen = menu.exec(ListBox1->viewport()->mapToGlobal(at));
    if (chosen == copy)
        Application::Run([this] { FarbwerteKopieren(); });
    else if (chosen == gimp)
        Application::Run([this] { GimpPaletteExportieren(); });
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

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // The value of the slot under the mouse, as the screen shows it now.
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const int slot = slotInUseAt(help->pos())) {
            const TColor colour = slotColour(slot);
            QToolTip::showText(help->globalPos(),
                               ColourValue(colour) + QLatin1Char('\n') + ColourDescription(colour),
                               this, SwatchGrid::SlotRect(slot));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    const int slot = slotInUseAt(event->pos());
    if (slot == 0)
        return; // an empty slot has nothing to copy
    QMenu menu(this);
    menu.setAccessibleName(QStringLiteral("Farbe %1").arg(slot));
    QAction* copy = menu.addAction(QStringLiteral("Farbwert kopieren"));
    if (menu.exec(event->globalPos()) == copy)
        Application::Run([this, slot] { FarbwertKopieren(slot); });
}

namespace {

// A colour as the clipboard and a drag carry it: "#RRGGBB" as text, and as
// the clipboard's colour type.
QMimeData* colourData(TColor colour) {
    auto* data = new QMimeData;
    data->setText(ColourValue(colour));
    data->setColorData(ToQColor(colour));
    return data;
}

} // namespace

void TForm1::mousePressEvent(QMouseEvent* event) {
    m_dragSlot = event->button() == Qt::LeftButton ? slotInUseAt(event->position().toPoint()) : 0;
    m_dragStart = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragSlot == 0 || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - m_dragStart).manhattanLength() <
            QApplication::startDragDistance()) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const int slot = std::exchange(m_dragSlot, 0);
    auto* drag = new QDrag(this);
    drag->setMimeData(colourData(slotColour(slot)));
    QPixmap swatch(24, 24);
    swatch.fill(ToQColor(slotColour(slot)));
    drag->setPixmap(swatch);
    drag->exec(Qt::CopyAction);
}

void TForm1::FarbwertKopieren(int slot) {
    QGuiApplication::clipboard()->setMimeData(colourData(slotColour(slot)));
}

void TForm1::FarbwerteKopieren() {
    if (!m_previewShown)
        return; // nothing shown, nothing to copy
    QGuiApplication::clipboard()->setText(PaletteText(m_shownPalette));
}

void TForm1::GimpPaletteExportieren() {
    if (!m_previewShown)
        return;
    const QString name = PaletteName(PalettenDatei);
    const QByteArray folder =
        m_exportFolder.isEmpty() ? QFile::encodeName(QDir::homePath()) : m_exportFolder;
    QByteArray path;
    if (!AskSavePath(this, QStringLiteral("Als GIMP-Palette exportieren"),
                     QStringLiteral("GIMP-Palette (*.gpl)"), QStringLiteral("gpl"), folder,
                     name + QStringLiteral(".gpl"), path))
        return;
    if (const int error = ReplaceFileAtomically(path, GimpPalette(m_shownPalette, name));
        error != 0)
        throw Exception(Application::WithReason(
            QStringLiteral("In %1 kann nicht geschrieben werden").arg(QFile::decodeName(path)),
            SystemErrorText(error)));
    m_exportFolder = FolderOf(path);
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
    // The desktop session ends: nobody is there to answer a box, and the
    // session must not wait for us. Save if possible, say so if not, end.
    try {
        FormClose(this);
    } catch (const EIniFileException& error) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(Application::WithReason(error.Message(), error.Reason())));
    } catch (...) {
        std::fprintf(stderr, "Die Einstellungen wurden nicht gespeichert\n");
    }
    std::fflush(stderr);
    PalettenDatei.clear();    // saved, or given up: the close below saves nothing
    close();                  // the last window: the application ends
    QCoreApplication::quit(); // and so do the loops of any dialog still open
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
    if (SelectDirectory(kFolderPrompt, QString(), Verzeichnis))
        Verzeichnisladen();
    coverGrid();
}

void TForm1::showCount() {
    StatusBar1->SetPanelText(0, QStringLiteral("  %1 Einträge").arg(ListBox1->Count()));
}

void TForm1::coverGrid() {
    for (int slot = 1; slot <= SwatchGrid::Slots; ++slot)
        setCovered(slot, true);
    m_previewShown = false;
}

void TForm1::startListing() {
    // Read from here on: a change seen later is a change after this reading.
    m_listedStamp = FolderChangeStamp(Verzeichnis);
    m_relistAll = false;
    m_changedNames.clear();
    m_lastRelist.start();
}

void TForm1::Verzeichnisladen() {
    startListing();
    ListBox1->SetEntries(FindFiles(Verzeichnis, kPalettePattern));
    showCount();
    StatusBar1->SetPanelText(1, kChoosePalette);
    // Refused (no such folder, the system's limits): the list stays as read,
    // and F5 or a click reads again.
    watchFolder();
}

void TForm1::PfadOeffnen(const QByteArray& path) {
    const OpenTarget target = ResolveOpenTarget(path);
    if (!target.error.isEmpty())
        throw Exception(target.error);
    Verzeichnis = target.folder;
    Verzeichnisladen();
    coverGrid();
    if (!target.palette.isEmpty())
        if (const int row = ListBox1->Items().find(target.palette); row >= 0)
            ListBox1->SelectAsUser(row);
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
    startListing();
    if (Verzeichnis.isEmpty() || ListBox1 == nullptr)
        return;
    std::optional<NameList> names = FindFilesIfReadable(Verzeichnis, kPalettePattern);
    if (!names)
        return; // the folder vanished or cannot be read: keep what is shown
    ListBox1->UpdateEntries(std::move(*names));
    showCount();
    if (!m_folderWatch.Watching())
        watchFolder(); // the folder came back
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
    const Palette palette = ReadPalette(JoinPath(Verzeichnis, PalettenDatei));
    m_shownPalette = palette;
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
    m_previewShown = true;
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
