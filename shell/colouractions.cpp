#include "shell/colouractions.h"

#include "palette/foreignwrite.h"
#include "palette/palettetext.h"
#include "platform/exception.h"
#include "platform/inifile.h"
#include "platform/nativefile.h"
#include "platform/paths.h"
#include "platform/systemerror.h"
#include "settings/viewersettings.h"
#include "shell/shownpalette.h"
#include "shell/swatchinteraction.h"
#include "widgets/application.h"
#include "widgets/savedialog.h"
#include "widgets/tlistbox.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QShortcut>

ColourActions::ColourActions(QWidget* window, TListBox* list, const ShownPalette& shown)
    : QObject(window), m_window(window), m_list(list), m_shown(shown) {
    offerKeys();
    offerListMenu();
}

void ColourActions::offerKeys() {
    const auto key = [this](QKeySequence sequence, auto slot) {
        connect(new QShortcut(sequence, m_window), &QShortcut::activated, this,
                [slot] { Application::Run(slot); });
    };
    key(QKeySequence::Copy, [this] { CopyPalette(); });
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { ExportPalette(); });
}

void ColourActions::offerListMenu() {
    // By mouse and by the keyboard's menu keys.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, &ColourActions::showListMenu);
    for (const QKeySequence& sequence :
         {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        auto* shortcut = new QShortcut(sequence, m_list);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            const QModelIndex current = m_list->currentIndex();
            showListMenu(current.isValid() ? m_list->visualRect(current).center() : QPoint(4, 4));
        });
    }
}

void ColourActions::showListMenu(QPoint at) {
    ShowMenu(m_list->viewport()->mapToGlobal(at));
}

void ColourActions::ShowMenu(QPoint globalAt) {
    QMenu menu(m_window);
    menu.setAccessibleName(QStringLiteral("Farbschema"));
    QAction* copy = menu.addAction(QStringLiteral("Farbwerte kopieren"));
    copy->setShortcut(QKeySequence::Copy);
    QAction* gimp = menu.addAction(QStringLiteral("Exportieren als…"));
    gimp->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    copy->setEnabled(m_shown.HasColours());
    gimp->setEnabled(m_shown.HasColours());
    QAction* check = nullptr;
    if (m_openCheck) {
        check = menu.addAction(QStringLiteral("Farben prüfen…"));
        check->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    }
    QAction* compare = nullptr;
    if (m_openCompare) {
        compare = menu.addAction(QStringLiteral("Vergleichen mit…"));
        compare->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
        compare->setEnabled(m_shown.Shown());
        if (!m_shown.Shown())
            compare->setToolTip(QStringLiteral("Erst eine Palette wählen"));
        menu.setToolTipsVisible(true);
    }
    QAction* favourite = nullptr;
    if (m_toggleFavourite) {
        favourite = menu.addAction(QStringLiteral("Als Favorit markieren"));
        favourite->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
        favourite->setCheckable(true);
        favourite->setChecked(m_marked());
        favourite->setEnabled(m_shown.Shown());
    }
    QAction* overview = nullptr;
    if (m_openOverview) {
        menu.addSeparator();
        overview = menu.addAction(QStringLiteral("Übersicht…"));
        overview->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    }
    QAction* chosen = menu.exec(globalAt);
    if (chosen == nullptr)
        return;
    if (chosen == copy)
        Application::Run([this] { CopyPalette(); });
    else if (chosen == gimp)
        Application::Run([this] { ExportPalette(); });
    else if (chosen == overview)
        Application::Run(m_openOverview);
    else if (chosen == check)
        Application::Run(m_openCheck);
    else if (chosen == compare)
        Application::Run(m_openCompare);
    else if (chosen == favourite)
        Application::Run(m_toggleFavourite);
}

void ColourActions::CopyColour(TColor colour) {
    QGuiApplication::clipboard()->setMimeData(ColourData(colour));
}

void ColourActions::CopyPalette() {
    if (!m_shown.HasColours())
        return; // nothing to copy: the clipboard keeps what it holds
    QGuiApplication::clipboard()->setText(PaletteText(m_shown.Slots()));
}

void ColourActions::CopyPaletteOf(const ForeignPalette& palette) {
    QGuiApplication::clipboard()->setText(PaletteText(palette));
}

void ColourActions::ExportPalette() {
    if (!m_shown.HasColours())
        return; // a palette file without colours helps nobody
    ExportOf(m_window, m_shown.Folder(), m_shown.Name(),
             ForeignOf(m_shown.Slots(), PaletteName(m_shown.Name())));
}

QByteArray ColourActions::exportFolder(const QByteArray& paletteFolder) const {
    for (const QByteArray& folder : {m_exportFolder, paletteFolder})
        if (!folder.isEmpty() && (!m_folderThere || m_folderThere(folder).value_or(false)))
            return folder;
    return QFile::encodeName(QDir::homePath());
}

namespace {

// The section and key of the type chosen last.
constexpr QByteArrayView kExportSection = "Export";
constexpr QByteArrayView kExportKey = "Typ";
constexpr QByteArrayView kExportFolderKey = "Ordner";

// The types "Exportieren als…" writes, in the dialog's list.
struct ExportType {
    const char* filter;
    const char* suffix;
    PaletteKind kind;
    std::vector<unsigned char> (*write)(const ForeignPalette&);
};
const ExportType kExportTypes[] = {
    {"GIMP-Palette (*.gpl)", "gpl", PaletteKind::Gimp, WriteGimpPalette},
    {"Adobe Swatch Exchange (*.ase)", "ase", PaletteKind::AdobeExchange, WriteAdobeExchange},
    {"Adobe-Farbfelder (*.aco)", "aco", PaletteKind::AdobeSwatch, WriteAdobeSwatches},
    {"JASC-Palette (*.pal)", "pal", PaletteKind::Jasc, WriteJascPalette},
    {"Hex-Liste (*.hex)", "hex", PaletteKind::HexList, WriteHexList},
    {"Paint.NET-Palette (*.txt)", "txt", PaletteKind::PaintNet, WritePaintNetPalette},
    {"LibreOffice-Palette (*.soc)", "soc", PaletteKind::LibreOffice, WriteLibreOfficePalette},
    {"Scribus-Farben (*.xml)", "xml", PaletteKind::Scribus, WriteScribusColours},
    {"Krita-Palette (*.kpl)", "kpl", PaletteKind::Krita, WriteKritaPalette},
};

QByteArray fileOfType(int type, const ForeignPalette& foreign) {
    const std::vector<unsigned char> bytes =
        kExportTypes[std::clamp(type, 0, int(std::size(kExportTypes)) - 1)].write(foreign);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

void ColourActions::ExportOf(QWidget* over, const QByteArray& paletteFolder,
                             const QByteArray& fileName, const ForeignPalette& palette) {
    const QString name = PaletteName(fileName);
    QStringList filters;
    QStringList suffixes;
    for (const ExportType& type : kExportTypes) {
        filters << QString::fromUtf8(type.filter);
        suffixes << QString::fromLatin1(type.suffix);
    }
    if (m_exportType < 0) { // the type and folder chosen last, in this run or an earlier one
        const TIniFile ini(SettingsPath());
        const QByteArray kept = ini.ReadString(kExportSection, kExportKey, {});
        m_exportType = std::max(0, int(suffixes.indexOf(QString::fromLatin1(kept))));
        if (m_exportFolder.isEmpty())
            m_exportFolder = ini.ReadString(kExportSection, kExportFolderKey, {});
    }
    const QByteArray folder = exportFolder(paletteFolder);
    QByteArray path;
    if (!AskSavePathOfType(over, QStringLiteral("Exportieren als"), filters, suffixes, folder, name,
                           m_exportType, path,
                           folder == paletteFolder ? QFile::decodeName(fileName) : QString()))
        return;
    const PaletteKind kind =
        kExportTypes[std::clamp(m_exportType, 0, int(std::size(kExportTypes)) - 1)].kind;
    if (const std::optional<std::string> refusal = WriteRefusal(kind, palette))
        throw Exception(QString::fromStdString(*refusal));
    m_exportFolder = FolderOf(path);
    keepExportChoice(suffixes.value(m_exportType).toLatin1());
    const QString loss = QString::fromStdString(WriteLoss(kind, palette).value_or(std::string()));
    // Written beside the window's thread: a share that hangs after the
    // dialog never freezes the window. An error is shown when it comes.
    m_writes.Ask(
        [path, bytes = fileOfType(m_exportType, palette),
         loss](std::atomic<std::uint64_t>&) -> ReadLane::Delivery {
            const int error = ReplaceFileAtomically(path, bytes);
            return [path, error, loss] {
                Application::Run([&] {
                    if (error != 0)
                        throw Exception(Application::WithReason(
                            QStringLiteral("In %1 kann nicht geschrieben werden")
                                .arg(QFile::decodeName(path)),
                            SystemErrorText(error)));
                    if (!loss.isEmpty())
                        Application::MessageBox(QStringLiteral("%1 ist geschrieben. %2.")
                                                    .arg(QFile::decodeName(path), loss));
                });
            };
        },
        ReadLane::Order::AfterRunning, ReadLane::kShortRead);
}

void ColourActions::keepExportChoice(const QByteArray& suffix) {
    try {
        MakeSettingsFolder(SettingsPath());
        TIniFile ini(SettingsPath());
        ini.WriteString(kExportSection, kExportKey, suffix);
        ini.WriteString(kExportSection, kExportFolderKey, m_exportFolder);
    } catch (const EIniFileException&) {
        // the choice is kept for the run
    }
}
