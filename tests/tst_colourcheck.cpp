// The shown palette judged in a window of its own: opened by Ctrl+K, the
// matrix of pairs with words for screen readers, the forms by key, the
// copy, following the shown palette, its place kept.
#include "colourcheck/colourcheck.h"
#include "colourcheck/colourcheckwindow.h"
#include "colourcheck/marksizechoice.h"
#include "colourcheck/visionchoice.h"
#include "platform/inifile.h"
#include "platform/readlane.h"
#include "settings/viewersettings.h"
#include "support/window.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QLocale>
#include <QAccessibleTableInterface>
#include <QTest>
#include <QTextEdit>

using namespace testsupport;

Q_DECLARE_METATYPE(MarkSize)

class TestColourCheck : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensOnShownPalette();
    void formsByKey_data();
    void formsByKey();
    void copiedPairs();
    void followsShownPalette();
    void reasons_data();
    void reasons();
    void heardAndReached();
    void wholeVerdictBesideEightRows();
    void placeKept();
    void placedOnScreen_data();
    void placedOnScreen();
    void windowKeys_data();
    void windowKeys();
    void longPalettesPlanBeside();
    void judgedForSize_data();
    void judgedForSize();
    void sizeKept();
    void weakerFormLine();
    void pairListForLongPalettes();
    void eightColoursFit();

private:
    ColourCheckWindow* open();
    // A key as the user types it: to the widget with the focus.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    QByteArray path(const QByteArray& name) const { return m_dir->bytePath(name); }
    std::unique_ptr<ScratchDir> m_dir;
    std::unique_ptr<TForm1> m_form;
};

void TestColourCheck::init() {
    removeSettings();
    m_dir = std::make_unique<ScratchDir>();
    QVERIFY(m_dir->isValid());
    // Red, an orange brown that deuteranopia cannot tell from it, white.
    writeFileBytes(path("Herbst.qvp"),
                   paletteText({{1, "255"}, {3, "$000073C8"}, {5, "$00FFFFFF"}}));
    writeFileBytes(path("Nacht.qvp"), paletteText({{2, "0"}, {4, "$00FFFFFF"}}));
    m_form = openForm();
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    clickRow(*m_form, 0); // Herbst
}

void TestColourCheck::cleanup() {
    m_form.reset();
    removeSettings();
}

ColourCheckWindow* TestColourCheck::open() {
    QTest::keyClick(m_form->ListBox1, Qt::Key_K, Qt::ControlModifier);
    ColourCheckWindow* window = m_form->findChild<ColourCheckWindow*>();
    if (window == nullptr || !window->isVisible())
        return nullptr;
    window->activateWindow(); // as the window system does for a window raised
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000)
               ? window
               : nullptr;
}

void TestColourCheck::opensOnShownPalette() {
    ColourCheckWindow* window = open();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Farbprüfung – Herbst"));
    QTableWidget* matrix = window->Matrix();
    QCOMPARE(matrix->rowCount(), 3);
    QCOMPARE(matrix->horizontalHeaderItem(1)->text(), QStringLiteral("3"));
    QCOMPARE(matrix->horizontalHeaderItem(1)->toolTip(), QStringLiteral("3  #C87300"));
    QCOMPARE(matrix->horizontalHeaderItem(1)->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("3  #C87300"));
    QCOMPARE(matrix->verticalHeaderItem(1)->text(), QStringLiteral("3  #C87300"));
    // Red on white, in words for screen readers and as the tooltip.
    const QString words = QStringLiteral("Farbe 1 auf Farbe 5: 3,9 : 1, AA groß; unterscheidbar");
    QCOMPARE(matrix->item(0, 2)->data(Qt::AccessibleTextRole).toString(), words);
    QCOMPARE(matrix->item(0, 2)->toolTip(), words);
    QCOMPARE(matrix->item(2, 0)->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Farbe 5 auf Farbe 1: 3,9 : 1, AA groß; unterscheidbar"));
    // First the pairs to fix under each vision, each with a way out, then
    // the readable pairs.
    const QStringList verdict = window->VerdictText().split('\n');
    QCOMPARE(verdict.size(), 5);
    QCOMPARE(verdict[0], QStringLiteral("Beurteilt für Flächen."));
    QCOMPARE(verdict[1],
             QStringLiteral("Bei Deuteranopie verwechselbar: 1 und 3 (Vorschlag: 1 als #CB0000)"));
    QCOMPARE(verdict[2],
             QStringLiteral("Bei Achromatopsie verwechselbar: 1 und 3 (Vorschlag: 1 als #CB0000)"));
    QCOMPARE(verdict[3], QStringLiteral("0 von 3 Paaren erreichen AA."));
    QVERIFY2(verdict[4].startsWith(QStringLiteral(
                 "Kleinster Abstand: Normal 23,0 · Protanopie 11,6 · Deuteranopie 0,4")),
             qPrintable(verdict[4]));
    press(Qt::Key_Escape);
    QVERIFY(!window->isVisible());
}

void TestColourCheck::formsByKey_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("redAndBrown"); // the accessible words of that pair
    // clang-format off
    QTest::newRow("Ctrl+1") << int(Qt::Key_1) << "Normal"                          << "Farbe 1 auf Farbe 3: 1,1 : 1; unterscheidbar";
    QTest::newRow("Ctrl+2") << int(Qt::Key_2) << "Rotblindheit (Protanopie)"       << "Farbe 1 auf Farbe 3: 1,1 : 1; bei Protanopie unterscheidbar";
    QTest::newRow("Ctrl+3") << int(Qt::Key_3) << "Grünblindheit (Deuteranopie)"    << "Farbe 1 auf Farbe 3: 1,1 : 1; bei Deuteranopie verwechselbar (Vorschlag: 1 als #CB0000)";
    QTest::newRow("Ctrl+4") << int(Qt::Key_4) << "Blaublindheit (Tritanopie)"      << "Farbe 1 auf Farbe 3: 1,1 : 1; bei Tritanopie unterscheidbar";
    QTest::newRow("Ctrl+5") << int(Qt::Key_5) << "Farbenblindheit (Achromatopsie)" << "Farbe 1 auf Farbe 3: 1,1 : 1; bei Achromatopsie verwechselbar (Vorschlag: 1 als #CB0000)";
    // clang-format on
}

void TestColourCheck::formsByKey() {
    QFETCH(int, key);
    QFETCH(QString, entry);
    QFETCH(QString, redAndBrown);
    ColourCheckWindow* window = open();
    QVERIFY(window);
    press(key, Qt::ControlModifier);
    QCOMPARE(window->VisionCombo()->currentText(), entry);
    const QTableWidgetItem* pair = window->Matrix()->item(0, 1);
    QCOMPARE(pair->data(Qt::AccessibleTextRole).toString(), redAndBrown);
    // Marked where this vision confuses them.
    QCOMPARE(pair->text().startsWith(QStringLiteral("⚠")), redAndBrown.contains("verwechselbar"));
}

void TestColourCheck::copiedPairs() {
    ColourCheckWindow* window = open();
    QVERIFY(window);
    press(Qt::Key_3, Qt::ControlModifier);
    press(Qt::Key_C, Qt::ControlModifier);
    QStringList lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.takeFirst(),
             QStringLiteral(
                 "Farbe\tFarbe\tWert\tWert\tKontrast\tStufe\tAbstand bei Deuteranopie für "
                 "Flächen\tVorschlag"));
    const QRegularExpression line(QStringLiteral("^\\d+\\t\\d+\\t#[0-9A-F]{6}\\t#[0-9A-F]{6}\\t\\d+"
                                                 ",\\d : 1\\t[A-Za-zß ]*\\t\\d+,\\d(\\t.*)?$"));
    for (const QString& text : lines)
        QVERIFY2(line.match(text).hasMatch(), qPrintable(text));
    // The confused pair with its way out; the others without.
    QCOMPARE(lines[0], QStringLiteral("1\t3\t#FF0000\t#C87300\t1,1 : 1\t\t0,4\t1 als #CB0000"));
    QCOMPARE(lines[1].count('\t'), 6);
    // 3.998 : 1 is cut, as in the cells: never rounded up to a level.
    QVERIFY(lines[1].startsWith(QStringLiteral("1\t5\t#FF0000\t#FFFFFF\t3,9 : 1\tAA groß\t")));
}

void TestColourCheck::followsShownPalette() {
    ColourCheckWindow* window = open();
    QVERIFY(window);
    clickRow(*m_form, 1); // Nacht
    QCOMPARE(window->windowTitle(), QStringLiteral("Farbprüfung – Nacht"));
    QCOMPARE(window->Matrix()->rowCount(), 2);
    QCOMPARE(window->Matrix()->item(0, 1)->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Farbe 2 auf Farbe 4: 21,0 : 1, AAA; unterscheidbar"));
    // A save on disk is followed as the grid follows it.
    writeFileBytes(path("Nacht.qvp"), paletteText({{2, "0"}, {4, "$00FFFFFF"}, {6, "255"}}));
    QTRY_COMPARE_WITH_TIMEOUT(window->Matrix()->rowCount(), 3, 5000);
}

void TestColourCheck::reasons_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("verdict");
    // clang-format off
    QTest::newRow("nothing chosen") << "none"    << "Farbprüfung"                                << "Keine Palette gewählt.";
    QTest::newRow("one colour")     << "one"     << "Farbprüfung – Eins"                         << "Nur eine Farbe: keine Paare.";
    QTest::newRow("deleted")        << "deleted" << "Farbprüfung – Herbst gibt es nicht mehr"    << "Herbst gibt es nicht mehr.";
    // clang-format on
}

// What the window says where there are no pairs to judge, and why.
void TestColourCheck::reasons() {
    QFETCH(QString, step);
    QFETCH(QString, title);
    QFETCH(QString, verdict);
    if (step == "none") { // a new start, nothing clicked yet
        m_form = openForm();
        Verzeichnis = bytes(m_dir->path());
        m_form->Verzeichnisladen();
    } else if (step == "one") {
        writeFileBytes(path("Eins.qvp"), paletteText({{7, "255"}}));
        m_form->ListeAktualisieren();
        QTRY_VERIFY(m_form->ListBox1->Items().find("Eins.qvp") >= 0);
        clickRow(*m_form, m_form->ListBox1->Items().find("Eins.qvp"));
    }
    ColourCheckWindow* window = open();
    QVERIFY(window);
    if (step == "deleted")
        QVERIFY(QFile::remove(QFile::decodeName(path("Herbst.qvp"))));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), title, 5000);
    QCOMPARE(window->VerdictText(), verdict);
    QCOMPARE(window->Matrix()->rowCount(), step == "one" ? 1 : 0);
    if (step == "deleted") { // the list's news and the missing file's read leave it so
        QTRY_COMPARE_WITH_TIMEOUT(m_form->ListBox1->Items().find("Herbst.qvp"), -1, 5000);
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(window->VerdictText(), verdict);
    }
}

// The verdict is a text screen readers read and reach by Tab (that its
// change is heard, the run over the desktop's bus shows); each colour as seen is an item of its
// own.
void TestColourCheck::heardAndReached() {
    ColourCheckWindow* window = open();
    QVERIFY(window);
    QAccessibleInterface* verdict = QAccessible::queryAccessibleInterface(window->Verdict());
    QVERIFY(verdict && verdict->textInterface());
    QCOMPARE(verdict->text(QAccessible::Name), QStringLiteral("Urteil"));
    QAccessibleTextInterface* text = verdict->textInterface();
    QCOMPARE(text->text(0, text->characterCount()), window->VerdictText());
    QVERIFY(
        text->text(0, text->characterCount()).contains("Bei Deuteranopie verwechselbar: 1 und 3"));
    // Another palette: the text read is the new one.
    clickRow(*m_form, 1); // Nacht
    QTRY_VERIFY(window->VerdictText().contains(QStringLiteral("\nKeine Paare verwechselbar.")));
    QCOMPARE(text->text(0, text->characterCount()), window->VerdictText());
    // Tab reaches it, from the vision's choice onwards.
    window->VisionCombo()->setFocus();
    for (int step = 0; step < 6 && QApplication::focusWidget() != window->Verdict(); ++step)
        press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->Verdict());
    // The colours as seen, under deuteranopia.
    clickRow(*m_form, 0); // Herbst
    press(Qt::Key_3, Qt::ControlModifier);
    QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(window->SeenColours());
    QStringList names;
    for (int i = 0; i < seen->childCount(); ++i)
        names << seen->child(i)->text(QAccessible::Name);
    QCOMPARE(names.size(), 3);
    QCOMPARE(
        names[0],
        QStringLiteral("Farbe 1: %1, wie gesehen; echt #FF0000")
            .arg(
                QColor(Simulate(qRgb(255, 0, 0), Vision{Deficiency::Deutan, 1})).name().toUpper()));
    QVERIFY(names[2].endsWith(QStringLiteral("echt #FFFFFF")));
}

// Sixteen colours, many of them confused: at the first size the verdict
// shows whole and the matrix at least eight rows.
void TestColourCheck::wholeVerdictBesideEightRows() {
    QList<QPair<int, QByteArray>> filled;
    for (int slot = 1; slot <= 16; ++slot)
        filled.append({slot, QByteArray::number(0x100000 * (slot % 4) + 0x40 * slot)});
    writeFileBytes(path("Voll.qvp"), paletteText(filled));
    m_form->ListeAktualisieren();
    QTRY_VERIFY(m_form->ListBox1->Items().find("Voll.qvp") >= 0);
    clickRow(*m_form, m_form->ListBox1->Items().find("Voll.qvp"));
    ColourCheckWindow* window = open();
    QVERIFY(window);
    QTRY_COMPARE(window->Matrix()->rowCount(), 16);
    QVERIFY(window->VerdictText().count('\n') >= 4); // several visions confused
    QCOMPARE(window->Verdict()->verticalScrollBar()->maximum(), 0);
    QTableWidget* matrix = window->Matrix();
    QVERIFY2(matrix->rowViewportPosition(7) + matrix->rowHeight(7) <= matrix->viewport()->height(),
             qPrintable(QString::number(matrix->viewport()->height())));
}

void TestColourCheck::placeKept() {
    ColourCheckWindow* window = open();
    QVERIFY(window);
    window->resize(640, 500);
    window->close();
    const QList<QByteArray> place =
        TIniFile(SettingsPath()).ReadString("Farbpruefung", "Fenster", {}).split(',');
    QCOMPARE(place.size(), 4);
    QCOMPARE(place[2], QByteArray("640"));
    QCOMPARE(place[3], QByteArray("500"));
}

void TestColourCheck::placedOnScreen_data() {
    QTest::addColumn<QByteArray>("kept"); // the place in the settings file, if any
    // clang-format off
    QTest::newRow("first")          << QByteArray();
    QTest::newRow("kept off screen") << QByteArray("5000,4000,640,640");
    QTest::newRow("kept too large") << QByteArray("0,0,3000,2000");
    // clang-format on
}

// Whatever the screen (the test's is 800 x 600), the window opens within
// its room.
void TestColourCheck::placedOnScreen() {
    QFETCH(QByteArray, kept);
    if (!kept.isEmpty()) {
        MakeSettingsFolder(SettingsPath());
        TIniFile(SettingsPath()).WriteString("Farbpruefung", "Fenster", kept);
    }
    ColourCheckWindow* window = open();
    QVERIFY(window);
    const QRect room = window->screen()->availableGeometry();
    QVERIFY2(room.contains(window->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(window->x())
                            .arg(window->y())
                            .arg(window->width())
                            .arg(window->height()) +
                        QStringLiteral(" in %1,%2 %3x%4")
                            .arg(room.x())
                            .arg(room.y())
                            .arg(room.width())
                            .arg(room.height())));
}

void TestColourCheck::windowKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("control");
    QTest::addColumn<bool>("programEnds");
    // clang-format off
    QTest::newRow("Escape closes") << int(Qt::Key_Escape) << false << false;
    QTest::newRow("Ctrl+W closes") << int(Qt::Key_W)      << true  << false;
    QTest::newRow("Ctrl+Q ends")   << int(Qt::Key_Q)      << true  << true;
    // clang-format on
}

// The keys every window of the program answers alike.
void TestColourCheck::windowKeys() {
    QFETCH(int, key);
    QFETCH(bool, control);
    QFETCH(bool, programEnds);
    ColourCheckWindow* window = open();
    QVERIFY(window);
    press(key, control ? Qt::ControlModifier : Qt::NoModifier);
    if (programEnds) { // the main window's close, which ends the program
        QTRY_VERIFY(!m_form->isVisible());
    } else {
        QTRY_VERIFY(!window->isVisible());
        QVERIFY(m_form->isVisible());
    }
}

// A grey ramp of 256: its plan of suggestions is worked out beside the
// window, which shows the verdict at once and says the suggestions are
// still coming; the copy too. Once in, both carry the plan's words.
void TestColourCheck::longPalettesPlanBeside() {
    std::vector<Swatch> ramp;
    for (int k = 0; k < 256; ++k)
        ramp.push_back({k + 1, qRgb(k, k, k)});
    ColourCheckWindow window;
    // The plan held at its gate, with the window's patience as the program
    // has it (the widget tests wait longer); let go on every way out.
    struct HeldPlan {
        Gate gate;
        HeldPlan() {
            ReadLane::SetPatienceForTesting(std::chrono::milliseconds(0),
                                            std::chrono::milliseconds(0));
            ReadLane::SetGateForTesting([gate = gate] { gate.Wait(); });
        }
        ~HeldPlan() { Release(); }
        void Release() const {
            ReadLane::SetGateForTesting({});
            ReadLane::SetPatienceForTesting(std::chrono::seconds(30), std::chrono::seconds(30));
            gate.Open();
        }
    } held;
    {
        const Deadline deadline("the check while its plan is held", std::chrono::seconds(20));
        window.Show(QStringLiteral("Graustufen"), ramp);
        QVERIFY2(window.VerdictText().contains(QStringLiteral("Vorschlag wird berechnet…")),
                 qPrintable(window.VerdictText()));
        QVERIFY(window.PairsText().contains(QStringLiteral("\twird noch berechnet\n")));
    }
    held.Release();
    QTRY_VERIFY_WITH_TIMEOUT(!window.VerdictText().contains(QStringLiteral("berechnet")), 20000);
    const QString copied = window.PairsText();
    QVERIFY(!copied.contains(QStringLiteral("berechnet")));
    QVERIFY(copied.contains(QStringLiteral("\tkein Vorschlag\n")));
    QVERIFY(copied.contains(QStringLiteral(" als #")));
}

namespace {

// Grey, a reddish grey 7 lighter and 9 redder (in CIELAB), and one a step
// short of it: the first two are apart as areas and lines, not as points;
// the first and the third as areas only; the last two never.
const std::vector<Swatch> kGreys{{1, qRgb(0x77, 0x77, 0x77)},
                                 {2, qRgb(0x99, 0x84, 0x89)},
                                 {3, qRgb(0x94, 0x82, 0x86)}};

QString normalLine(const QString& verdict) {
    for (const QString& line : verdict.split('\n'))
        if (line.startsWith(QStringLiteral("Normal verwechselbar: ")))
            return line;
    return {};
}

} // namespace

void TestColourCheck::judgedForSize_data() {
    QTest::addColumn<MarkSize>("size");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("confused"); // under normal vision, worst first
    // clang-format off
    QTest::newRow("areas")  << MarkSize::Areas  << "Beurteilt für Flächen."           << QStringList{"2 und 3"};
    QTest::newRow("lines")  << MarkSize::Lines  << "Beurteilt für Linien und Balken." << QStringList{"2 und 3", "1 und 3"};
    QTest::newRow("points") << MarkSize::Points << "Beurteilt für Punkte und Text."   << QStringList{"2 und 3", "1 und 3", "1 und 2"};
    // clang-format on
}

// The verdict, the matrix and the copy judge for the size chosen, and say it.
void TestColourCheck::judgedForSize() {
    QFETCH(MarkSize, size);
    QFETCH(QString, first);
    QFETCH(QStringList, confused);
    ColourCheckWindow window;
    window.Show(QStringLiteral("Grau"), kGreys);
    window.SizeChoice()->Choose(size);
    QTRY_VERIFY(!window.VerdictText().contains(QStringLiteral("berechnet")));
    const QString verdict = window.VerdictText();
    QCOMPARE(verdict.section('\n', 0, 0), first);
    const QString line = normalLine(verdict);
    QVERIFY2(line.startsWith(QStringLiteral("Normal verwechselbar: ") + confused.first() + " ("),
             qPrintable(verdict));
    for (const QString& pair : {QStringLiteral("1 und 2"), QStringLiteral("1 und 3")})
        QCOMPARE(line.contains(pair + " ("), confused.contains(pair));
    // The matrix marks the same pairs, the copy says the size and has a
    // suggestion or none for each of them.
    const bool oneAndTwo = confused.contains(QStringLiteral("1 und 2"));
    QCOMPARE(window.Matrix()->item(0, 1)->text().startsWith(QStringLiteral("⚠")), oneAndTwo);
    const QStringList copied = window.PairsText().split('\n', Qt::SkipEmptyParts);
    QVERIFY(copied[0].contains(QStringLiteral("Abstand für ") +
                               QString::fromUtf8(SizeName(size)) + "\t"));
    QCOMPARE(copied[1].count('\t'), oneAndTwo ? 7 : 6);
    QCOMPARE(copied[3].count('\t'), 7); // 2 and 3, confused at every size
}

// The size chosen in the check is the overview's, and the next run's.
void TestColourCheck::sizeKept() {
    ColourCheckWindow* window = open();
    QVERIFY(window);
    window->SizeChoice()->Box()->setFocus();
    press(Qt::Key_End); // the last entry, by keyboard
    QCOMPARE(window->ChosenSize(), MarkSize::Points);
    QTRY_COMPARE(TIniFile(SettingsPath()).ReadString("Uebersicht", "Groesse", {}),
                 QByteArray("Punkte"));
    QVERIFY(window->VerdictText().startsWith(QStringLiteral("Beurteilt für Punkte und Text.")));
    // A new run reads it.
    m_form.reset();
    TIniFile(SettingsPath()).WriteString("Uebersicht", "Groesse", "linien");
    m_form = openForm();
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    clickRow(*m_form, 0);
    window = open();
    QVERIFY(window);
    QCOMPARE(window->ChosenSize(), MarkSize::Lines);
    QCOMPARE(window->SizeChoice()->Box()->currentText(), QStringLiteral("Linien und Balken"));
}

// A weaker form chosen has its own line beside normal vision and the full forms.
void TestColourCheck::weakerFormLine() {
    ColourCheckWindow window;
    window.Show(QStringLiteral("Herbst"),
                {{1, qRgb(255, 0, 0)}, {3, qRgb(0xC8, 0x73, 0x00)}, {5, qRgb(255, 255, 255)}});
    window.Choice()->Choose(6, 90); // Grünschwäche 90 %
    QTRY_VERIFY(!window.VerdictText().contains(QStringLiteral("berechnet")));
    QVERIFY2(window.VerdictText().contains(
                 QStringLiteral("\nBei Deuteranomalie 90 % verwechselbar: 1 und 3 (")),
             qPrintable(window.VerdictText()));
    QVERIFY(window.VerdictText().contains(QStringLiteral(" · Deuteranomalie 90 % ")));
    window.Choice()->Choose(6, 10); // a tenth: red and brown apart again
    QTRY_VERIFY(!window.VerdictText().contains(QStringLiteral("berechnet")));
    QVERIFY2(window.VerdictText().contains(
                 QStringLiteral("\nBei Deuteranomalie 10 % keine Paare verwechselbar.")),
             qPrintable(window.VerdictText()));
    QVERIFY(window.VerdictText().contains(QStringLiteral("\nBei Deuteranopie verwechselbar")));
}

// Past the matrix's 32 colours, the confused pairs as a list, worst first,
// by keyboard and with words for screen readers, the plan's suggestions in it.
void TestColourCheck::pairListForLongPalettes() {
    std::vector<Swatch> swatches;
    for (int k = 0; k < 40; ++k) // pairs of near twins: 1 and 2, 3 and 4, …
        swatches.push_back({k + 1, QColor::fromHsv(k / 2 * 18, 200, 120 + (k % 2) * 4).rgb()});
    ColourCheckWindow window;
    window.resize(640, 640);
    window.show();
    window.Show(QStringLiteral("Lang"), swatches);
    QVERIFY(!window.Matrix()->isVisible());
    QTableView* list = window.PairList();
    QVERIFY(list->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!window.VerdictText().contains(QStringLiteral("berechnet")), 20000);
    QVERIFY(window.VerdictText().contains(
        QStringLiteral("\nPaare: Liste statt Matrix (mehr als 32 Farben).")));
    QAbstractItemModel* pairs = list->model();
    QVERIFY(pairs->rowCount() >= 20);
    // Worst first: the distances never fall.
    for (int row = 1; row < pairs->rowCount(); ++row)
        QVERIFY(QLocale(QLocale::German).toDouble(pairs->index(row - 1, 1).data().toString()) <=
                QLocale(QLocale::German).toDouble(pairs->index(row, 1).data().toString()));
    // The suggestion is in, and heard with the rest of the row.
    const QString heard = pairs->index(0, 0).data(Qt::AccessibleTextRole).toString();
    QVERIFY2(QRegularExpression(QStringLiteral(
                 "^Farbe \\d+ und \\d+: Abstand \\d+,\\d, Kontrast \\d+,\\d : 1; "
                 "(\\d+ als #[0-9A-F]{6}.*|kein Vorschlag)$"))
                 .match(heard)
                 .hasMatch(),
             qPrintable(heard));
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), heard);
    // By keyboard: the arrows move from pair to pair.
    list->setFocus();
    QCOMPARE(list->currentIndex().row(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentIndex().row(), 1);
}

// Eight colours' matrix fits the window's first width without scrolling sideways.
void TestColourCheck::eightColoursFit() {
    std::vector<Swatch> swatches;
    for (int k = 0; k < 8; ++k)
        swatches.push_back({k + 1, QColor::fromHsv(k * 45, 255, 200).rgb()});
    ColourCheckWindow window;
    window.resize(640, 640);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.Show(QStringLiteral("Acht"), swatches);
    QTRY_VERIFY(!window.VerdictText().contains(QStringLiteral("berechnet")));
    QTableWidget* matrix = window.Matrix();
    QTRY_COMPARE(matrix->columnCount(), 8);
    QVERIFY2(matrix->columnViewportPosition(7) + matrix->columnWidth(7) <=
                 matrix->viewport()->width(),
             qPrintable(QStringLiteral("%1 + %2 in %3")
                            .arg(matrix->columnViewportPosition(7))
                            .arg(matrix->columnWidth(7))
                            .arg(matrix->viewport()->width())));
}

QTEST_MAIN(TestColourCheck)
#include "tst_colourcheck.moc"
