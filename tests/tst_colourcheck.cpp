// The shown palette judged in a window of its own: opened by Ctrl+K, the
// matrix of pairs with words for screen readers, the forms by key, the
// copy, following the shown palette, its place kept.
#include "colourcheck/colourcheck.h"
#include "colourcheck/colourcheckwindow.h"
#include "platform/inifile.h"
#include "settings/viewersettings.h"
#include "support/window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

using namespace testsupport;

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
    void placeKept();
    void windowKeys_data();
    void windowKeys();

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
    QCOMPARE(matrix->horizontalHeaderItem(1)->text(), QStringLiteral("3\n#C87300"));
    QCOMPARE(matrix->horizontalHeaderItem(1)->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("3  #C87300"));
    QCOMPARE(matrix->verticalHeaderItem(1)->text(), QStringLiteral("3  #C87300"));
    // Red on white, in words for screen readers and as the tooltip.
    const QString words = QStringLiteral("Farbe 1 auf Farbe 5: 3,9 : 1, AA groß; unterscheidbar");
    QCOMPARE(matrix->item(0, 2)->data(Qt::AccessibleTextRole).toString(), words);
    QCOMPARE(matrix->item(0, 2)->toolTip(), words);
    QCOMPARE(matrix->item(2, 0)->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Farbe 5 auf Farbe 1: 3,9 : 1, AA groß; unterscheidbar"));
    const QString verdict = window->Verdict()->text();
    QVERIFY2(verdict.startsWith(QStringLiteral("0 von 3 Paaren erreichen AA.")),
             qPrintable(verdict));
    QVERIFY2(verdict.contains(QStringLiteral("Bei Deuteranopie verwechselbar: 1 und 3")),
             qPrintable(verdict));
    QVERIFY(!verdict.contains(QStringLiteral("Bei Protanopie verwechselbar")));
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
    QTest::newRow("Ctrl+3") << int(Qt::Key_3) << "Grünblindheit (Deuteranopie)"    << "Farbe 1 auf Farbe 3: 1,1 : 1; bei Deuteranopie kaum unterscheidbar";
    QTest::newRow("Ctrl+4") << int(Qt::Key_4) << "Blaublindheit (Tritanopie)"      << "Farbe 1 auf Farbe 3: 1,1 : 1; bei Tritanopie unterscheidbar";
    QTest::newRow("Ctrl+5") << int(Qt::Key_5) << "Farbenblindheit (Achromatopsie)" << "Farbe 1 auf Farbe 3: 1,1 : 1; bei Achromatopsie unterscheidbar";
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
    // Lost only where normal vision tells them apart and this one does not.
    QCOMPARE(pair->text().startsWith(QStringLiteral("⚠")),
             redAndBrown.endsWith("kaum unterscheidbar"));
}

void TestColourCheck::copiedPairs() {
    ColourCheckWindow* window = open();
    QVERIFY(window);
    press(Qt::Key_3, Qt::ControlModifier);
    press(Qt::Key_C, Qt::ControlModifier);
    QStringList lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.takeFirst(),
             QStringLiteral("Farbe\tFarbe\tWert\tWert\tKontrast\tStufe\tAbstand bei Deuteranopie"));
    const QRegularExpression line(QStringLiteral(
        "^\\d+\\t\\d+\\t#[0-9A-F]{6}\\t#[0-9A-F]{6}\\t\\d+,\\d : 1\\t[A-Za-zß ]*\\t\\d,\\d{3}$"));
    for (const QString& text : lines)
        QVERIFY2(line.match(text).hasMatch(), qPrintable(text));
    QVERIFY(lines[0].startsWith(QStringLiteral("1\t3\t#FF0000\t#C87300\t1,1 : 1\t\t0,00")));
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

QTEST_MAIN(TestColourCheck)
#include "tst_colourcheck.moc"
