// The shown palette's colours for sighted users: tooltips, the copy of one
// colour and of all, and the export as GIMP's and other programs'
// palettes, by mouse and by keyboard.
#include "palette/foreignpalette.h"
#include "support/window.h"
#include "widgets/savedialog.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <fstream>
#include <sys/stat.h>

using namespace testsupport;

namespace {

QPoint slotCentre(int slot) {
    return slotCorner(slot) + QPoint(38, 38);
}

} // namespace

class TestColours : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tooltip_data();
    void tooltip();
    void copyOneColour();
    void noMenuOnEmptySlot();
    void copyPaletteByKey();
    void copyPaletteFromListMenu_data();
    void copyPaletteFromListMenu();
    void nothingShownNothingCopied();
    void nothingInUseNothingOffered_data();
    void nothingInUseNothingOffered();
    void exportGimpPalette();
    void exportTypes_data();
    void exportTypes();
    void exportNeverReplacesLookAlike_data();
    void exportNeverReplacesLookAlike();
    void exportRefused();
    void exportTypeFollowsTypedEnding_data();
    void exportTypeFollowsTypedEnding();
    void exportNeverProposesItsSource();

private:
    QByteArray path(const QByteArray& name) const { return m_dir->bytePath(name); }
    std::unique_ptr<ScratchDir> m_dir;
    std::unique_ptr<TForm1> m_form;
};

void TestColours::init() {
    removeSettings();
    m_dir = std::make_unique<ScratchDir>();
    QVERIFY(m_dir->isValid());
    writeFileBytes(path("Grüne Töne.qvp"),
                   "[Palette]\r\nFarbeGes1=1\r\nFarbe1=255\r\nFarbeGes3=1\r\nFarbe3=-16777201\r\n"
                   "FarbeGes16=1\r\nFarbe16=$00123456\r\n");
    m_form = openForm();
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    clickRow(*m_form, 0);
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
}

void TestColours::cleanup() {
    m_form.reset();
    removeSettings();
}

void TestColours::tooltip_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("expected"); // empty: no tooltip
    const QColor face = background();
    const QString faceHex = face.name(QColor::HexRgb).toUpper();
    // clang-format off
    QTest::newRow("plain colour")  << 1  << "#FF0000\nRot 255, Grün 0, Blau 0 (#FF0000)";
    QTest::newRow("system colour") << 3  << QString("%1\nRot %2, Grün %3, Blau %4 (%1)").arg(faceHex).arg(face.red()).arg(face.green()).arg(face.blue());
    QTest::newRow("$-hex colour")  << 16 << "#563412\nRot 86, Grün 52, Blau 18 (#563412)";
    QTest::newRow("empty slot")    << 2  << "";
    // clang-format on
}

void TestColours::tooltip() {
    QFETCH(int, slot);
    QFETCH(QString, expected);
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, slotCentre(slot), m_form->mapToGlobal(slotCentre(slot)));
    QApplication::sendEvent(m_form.get(), &help);
    if (expected.isEmpty())
        QVERIFY(!QToolTip::isVisible());
    else
        QTRY_COMPARE(QToolTip::text(), expected);
    QToolTip::hideText();
}

void TestColours::copyOneColour() {
    auto seen = answerNextMenu(QStringLiteral("Farbwert kopieren"));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, slotCentre(1),
                           m_form->mapToGlobal(slotCentre(1)));
    QApplication::sendEvent(m_form.get(), &menu);
    QCOMPARE(*seen, QStringList{"Farbwert kopieren"});
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), QStringLiteral("#FF0000"));
    QCOMPARE(qvariant_cast<QColor>(data->colorData()), QColor(255, 0, 0));
}

void TestColours::noMenuOnEmptySlot() {
    auto seen = answerNextMenu(QString());
    QContextMenuEvent menu(QContextMenuEvent::Mouse, slotCentre(2),
                           m_form->mapToGlobal(slotCentre(2)));
    QApplication::sendEvent(m_form.get(), &menu);
    QTest::qWait(100);
    QCOMPARE(*seen, QStringList());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));
}

void TestColours::copyPaletteByKey() {
    m_form->ListBox1->setFocus();
    QTest::keyClick(m_form->ListBox1, Qt::Key_C, Qt::ControlModifier);
    const QString face = background().name(QColor::HexRgb).toUpper();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             "#FF0000\tFarbe 1\n" + face + "\tFarbe 3\n#563412\tFarbe 16\n");
}

void TestColours::copyPaletteFromListMenu_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

void TestColours::copyPaletteFromListMenu() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    m_form->ListBox1->setFocus();
    auto seen = answerNextMenu(QStringLiteral("Farbwerte kopieren"));
    QTest::keyClick(m_form->ListBox1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(*seen, (QStringList{"Farbwerte kopieren", "Exportieren als…", "Farben prüfen…",
                                 "Vergleichen mit…", "Als Favorit markieren", "", "Übersicht…"}));
    QVERIFY(QGuiApplication::clipboard()->text().startsWith("#FF0000\tFarbe 1\n"));
}

void TestColours::nothingShownNothingCopied() {
    m_form.reset();
    m_form = openForm(); // nothing selected in this run
    QTest::keyClick(m_form.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));
}

void TestColours::nothingInUseNothingOffered_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("no slot in use") << QByteArray("[Palette]\r\nFarbeGes1=0\r\nFarbe1=255\r\n");
    QTest::newRow("no palette section") << QByteArray("[Andere]\r\nFarbeGes1=1\r\n");
}

// A palette shown without a colour: copy keeps the clipboard, export asks
// nothing, and the list's menu offers both greyed.
void TestColours::nothingInUseNothingOffered() {
    QFETCH(QByteArray, content);
    writeFileBytes(path("Leer.qvp"), content);
    m_form->Verzeichnisladen();
    clickRow(*m_form, m_form->ListBox1->Items().find("Leer.qvp"));
    QVERIFY(allCovered(*m_form));
    m_form->ListBox1->setFocus();
    QTest::keyClick(m_form->ListBox1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));
    auto asked = std::make_shared<bool>(false);
    onModal<QFileDialog>([asked](QFileDialog* dialog) {
        *asked = true;
        dialog->reject();
    });
    // A dialog would run inside the key's handler: asked is set by its end.
    QTest::keyClick(m_form->ListBox1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!*asked);
    cancelModalWatchers();
    auto seen = answerNextMenu(QStringLiteral("(keine Wahl)")); // only looked at
    QTest::keyClick(m_form->ListBox1, Qt::Key_Menu);
    // The check still opens: it says that there are too few colours.
    QCOMPARE(*seen,
             (QStringList{"Farbwerte kopieren (aus)", "Exportieren als… (aus)", "Farben prüfen…",
                          "Vergleichen mit…", "Als Favorit markieren", "", "Übersicht…"}));
}

void TestColours::exportGimpPalette() {
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("aus")));
    auto seen = std::make_shared<QString>();
    auto words = std::make_shared<QStringList>();
    onModal<QFileDialog>([this, seen, words](QFileDialog* dialog) {
        *seen = dialog->directory().absolutePath() + "|" +
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        // Qt's own words in the dialog are German, as the program is.
        const auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        *words << dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"))->text()
               << buttons->button(QDialogButtonBox::Cancel)->text();
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(m_dir->filePath("aus/Export"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // The first export of a run opens in the palette's folder.
    QTest::keyClick(m_form->ListBox1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(*seen, m_dir->path() + "|Grüne Töne.gpl");
    QCOMPARE(*words, (QStringList{"Suchen in:", "Abbrechen"}));
    const QString face = background().name(QColor::HexRgb).toUpper();
    const QColor f = background();
    // Written beside the window's thread: there once the write is done.
    QTRY_COMPARE(readFile(m_dir->filePath("aus/Export.gpl")),
                 QString("GIMP Palette\nName: Grüne Töne\nColumns: 4\n255   0   0\tFarbe 1\n%1 %2 "
                         "%3\tFarbe 3\n 86  52  18\tFarbe 16\n")
                     .arg(f.red(), 3)
                     .arg(f.green(), 3)
                     .arg(f.blue(), 3)
                     .toUtf8());
    // The next export opens where the last one went.
    m_form->activateWindow(); // as the window manager does once the dialog is gone
    QTRY_VERIFY(m_form->isActiveWindow());
    onModal<QFileDialog>([=](QFileDialog* dialog) {
        *seen = dialog->directory().absolutePath();
        dialog->reject();
    });
    QTest::keyClick(m_form->ListBox1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(*seen, m_dir->filePath("aus"));
}

void TestColours::exportTypes_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written"); // the file's name as the dialog proposes it
    // clang-format off
    QTest::newRow("ASE")       << "Adobe Swatch Exchange (*.ase)" << "Grüne Töne.ase";
    QTest::newRow("ACO")       << "Adobe-Farbfelder (*.aco)"      << "Grüne Töne.aco";
    QTest::newRow("JASC")      << "JASC-Palette (*.pal)"          << "Grüne Töne.pal";
    QTest::newRow("hex list")  << "Hex-Liste (*.hex)"             << "Grüne Töne.hex";
    QTest::newRow("Paint.NET") << "Paint.NET-Palette (*.txt)"     << "Grüne Töne.txt";
    QTest::newRow("LibreOffice") << "LibreOffice-Palette (*.soc)" << "Grüne Töne.soc";
    QTest::newRow("Scribus")   << "Scribus-Farben (*.xml)"        << "Grüne Töne.xml";
    QTest::newRow("Krita")     << "Krita-Palette (*.kpl)"         << "Grüne Töne.kpl";
    // clang-format on
}

// "Exportieren als…": each type chosen in the dialog's list names the file
// after it and writes what that type's readers take back, the same colours;
// the next export offers the type chosen last, in this run and the next.
void TestColours::exportTypes() {
    QFETCH(QString, filter);
    QFETCH(QString, written);
    auto proposed = std::make_shared<QString>();
    onModal<QFileDialog>([proposed, filter](QFileDialog* dialog) {
        dialog->selectNameFilter(filter);
        emit dialog->filterSelected(filter); // as the type list does when a user picks
        *proposed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QTest::keyClick(m_form->ListBox1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(*proposed, written);
    QTRY_VERIFY(QFileInfo(m_dir->filePath(written)).size() > 0);
    const QByteArray file = readFile(m_dir->filePath(written));
    const ForeignRead read =
        ReadForeignPalette(PaletteBytes(reinterpret_cast<const unsigned char*>(file.constData()),
                                        std::size_t(file.size())),
                           written.toStdString());
    QVERIFY2(read.palette, read.reason.c_str());
    QStringList colours;
    for (const ForeignColour& colour : read.palette->colours)
        colours << QString::asprintf("#%02X%02X%02X", colour.red, colour.green, colour.blue);
    const QString face = background().name(QColor::HexRgb).toUpper();
    QCOMPARE(colours, (QStringList{"#FF0000", face, "#563412"}));
    m_form->activateWindow();
    QTRY_VERIFY(m_form->isActiveWindow());
    auto offered = std::make_shared<QString>();
    onModal<QFileDialog>([offered](QFileDialog* dialog) {
        *offered = dialog->selectedNameFilter();
        dialog->reject();
    });
    QTest::keyClick(m_form->ListBox1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(*offered, filter);
    // And in the next run.
    m_form.reset();
    m_form = openForm();
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    clickRow(*m_form, 0);
    QTRY_VERIFY(m_form->StatusBar1->PanelText(1).contains(QStringLiteral("Grüne Töne")));
    offered->clear();
    onModal<QFileDialog>([offered](QFileDialog* dialog) {
        *offered = dialog->selectedNameFilter();
        dialog->reject();
    });
    QTest::keyClick(m_form->ListBox1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(*offered, filter);
}

void TestColours::exportNeverReplacesLookAlike_data() {
    QTest::addColumn<QString>("typed");      // in the dialog's name field, under the scratch folder
    QTest::addColumn<QByteArray>("written"); // the bytes of the path written
    // clang-format off
    QTest::newRow("name of a Latin-1 file's look")  << "Grüne Töne.gpl"   << QByteArray("Gr\xC3\xBCne T\xC3\xB6ne.gpl");
    QTest::newRow("into a Latin-1 folder")          << "Ordner_ä/neu.gpl" << QByteArray("Ordner_\xE4/neu.gpl");
    // clang-format on
}

// The export writes where the user named, never onto another file that
// only reads the same (a Latin-1 name beside it); a folder typed as it reads
// is found by its bytes.
void TestColours::exportNeverReplacesLookAlike() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, written);
    QVERIFY(::mkdir(path("Ordner_\xE4").constData(), 0755) == 0);
    const QByteArray other = path("Gr\xFCne T\xF6ne.gpl");
    writeFileBytes(other, "fremd");
    onModal<QFileDialog>([this, typed](QFileDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(m_dir->filePath(typed));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    auto box = answerNextBox();
    QTest::keyClick(m_form->ListBox1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(box->text, QString());
    const auto content = [](const QByteArray& file) {
        std::ifstream in(file.constData(), std::ios::binary);
        return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
    };
    QTRY_VERIFY(content(path(written)).startsWith("GIMP Palette\nName: Grüne Töne\n"));
    QCOMPARE(content(other), QByteArray("fremd"));
}

void TestColours::exportRefused() {
    // The palette stays readable to the unprivileged user below: the grid
    // may read it again meanwhile (the folder changed).
    const ModeScope top(m_dir->path(), 0755);
    QVERIFY(QDir(m_dir->path()).mkdir("schreibgeschützt"));
    const QString folder = m_dir->filePath("schreibgeschützt");
    const ModeScope mode(folder, 0555);
    QVERIFY(mode.valid());
    onModal<QFileDialog>([=](QFileDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(folder + "/p.gpl");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    auto box = answerNextBox();
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", bytes(m_dir->path())); // the dialog opens where the user may look
    {
        const UnprivilegedFiles unprivileged;
        QTest::keyClick(m_form->ListBox1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    }
    qputenv("HOME", home);
    QTRY_COMPARE(box->text,
                 QStringLiteral("In %1/p.gpl kann nicht geschrieben werden: Zugriff verweigert.")
                     .arg(folder));
    QCOMPARE(box->icon, QMessageBox::Critical);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    QVERIFY(!covered(*m_form, 1)); // the palette and the window as they were
}

void TestColours::exportTypeFollowsTypedEnding_data() {
    QTest::addColumn<QString>("typed");   // while the type list says GIMP
    QTest::addColumn<QString>("written"); // the file's name
    QTest::addColumn<QByteArray>("start");
    // clang-format off
    QTest::newRow("an offered ending: its type") << "Ausgabe.ase" << "Ausgabe.ase" << QByteArray("ASEF");
    QTest::newRow("in capitals")                 << "Ausgabe.HEX" << "Ausgabe.HEX" << QByteArray("ff0000\n");
    QTest::newRow("another ending: the type's")  << "Ausgabe.v2"  << "Ausgabe.v2.gpl" << QByteArray("GIMP Palette");
    QTest::newRow("none: the type's")            << "Ausgabe"     << "Ausgabe.gpl" << QByteArray("GIMP Palette");
    // clang-format on
}

// A name typed with another format's ending is written in that format,
// never as GIMP text under an ".ase" name.
void TestColours::exportTypeFollowsTypedEnding() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    onModal<QFileDialog>([this, typed](QFileDialog* dialog) {
        const QString gimp = QStringLiteral("GIMP-Palette (*.gpl)");
        dialog->selectNameFilter(gimp);
        emit dialog->filterSelected(gimp);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(m_dir->filePath(typed));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QTest::keyClick(m_form->ListBox1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(QFileInfo(m_dir->filePath(written)).size() > 0);
    QVERIFY(readFile(m_dir->filePath(written)).startsWith(start));
}

// The file exported, in its own folder, is never what the dialog proposes:
// one Enter would replace it.
void TestColours::exportNeverProposesItsSource() {
    const QStringList filters{QStringLiteral("ASE (*.ase)"), QStringLiteral("GIMP (*.gpl)")};
    const QStringList suffixes{QStringLiteral("ase"), QStringLiteral("gpl")};
    QStringList proposed;
    for (int type : {0, 1}) {
        onModal<QFileDialog>([&proposed](QFileDialog* dialog) {
            proposed << dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            dialog->reject();
        });
        QByteArray path;
        QVERIFY(!AskSavePathOfType(m_form.get(), QStringLiteral("Exportieren als"), filters,
                                   suffixes, bytes(m_dir->path()), QStringLiteral("Marke"), type,
                                   path, QStringLiteral("Marke.ase")));
    }
    QCOMPARE(proposed, (QStringList{"Marke (Export).ase", "Marke.gpl"}));
}

QTEST_MAIN(TestColours)
#include "tst_colours.moc"
