// The overview of the folder's palettes: what the search finds, its rows as
// the folder changes, the palettes it keeps, and the selection both ways.
#include "platform/inifile.h"
#include "overview/overviewmodel.h"
#include "support/window.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <sys/stat.h>
#include <utime.h>

using namespace testsupport;

namespace {

constexpr int kLater = 5000; // generous: only that it comes is checked

} // namespace

class TestOverview : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opens();
    void finds_data();
    void finds();
    void followsFolder();
    void keepsUnchangedPalettes();
    void choosingSelectsInMainList();
    void mainListMovesCurrentRow();
    void namedForScreenReaders();

private:
    QByteArray path(const QByteArray& name) const { return m_dir->bytePath(name); }
    void open();
    QWidget* window() const;
    OverviewModel* model() const;
    QStringList rows() const;

    std::unique_ptr<ScratchDir> m_dir;
    std::unique_ptr<TForm1> m_form;
};

void TestOverview::init() {
    removeSettings();
    m_dir = std::make_unique<ScratchDir>();
    QVERIFY(m_dir->isValid());
    writeFileBytes(path("Herbst.qvp"),
                   paletteText({{1, colourValue(255, 0, 0)}, {2, colourValue(255, 128, 0)}}));
    writeFileBytes(path("Gr\xC3\xBCn.qvp"), paletteText({{1, colourValue(0, 160, 0)}}));
    writeFileBytes(path("gr\xFCn-alt.qvp"), paletteText({{4, colourValue(0, 128, 0)}})); // Latin-1
    writeFileBytes(path("Meer.qvp"),
                   paletteText({{3, colourValue(0, 0, 255)}, {5, colourValue(0, 0, 128)}}));
    writeFileBytes(path("Nacht.qvp"), paletteText({{1, colourValue(20, 20, 235)}}));
    // The button face of the desktop, a system colour.
    writeFileBytes(path("System.qvp"), paletteText({{16, "-2147483633"}}));
    QVERIFY(makeSpecial(m_dir->filePath("kaputt.qvp"), Special::DanglingLink));
    m_form = openForm();
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
}

void TestOverview::cleanup() {
    if (window())
        window()->close();
    m_form.reset();
    removeSettings();
}

QWidget* TestOverview::window() const {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowTitle().startsWith(QStringLiteral("Übersicht")))
            return widget;
    return nullptr;
}

OverviewModel* TestOverview::model() const {
    return window() ? window()->findChild<OverviewModel*>() : nullptr;
}

QStringList TestOverview::rows() const {
    QStringList names;
    for (int row = 0; row < model()->rowCount(); ++row)
        names << model()->index(row).data().toString();
    return names;
}

void TestOverview::open() {
    QTest::keyClick(m_form.get(), Qt::Key_U, Qt::ControlModifier);
    QVERIFY(window() != nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(model()->AllRead(), kLater);
}

// Ctrl+U opens it on the folder, with every palette in the list's order and
// the search field focused; again raises the same window; Escape closes it,
// and its place is kept in a section of its own.
void TestOverview::opens() {
    open();
    QVERIFY(window()->isVisible());
    QCOMPARE(window()->windowTitle(),
             QStringLiteral("Übersicht – ") + QFileInfo(m_dir->path()).fileName());
    QCOMPARE(rows(), entries(*m_form));
    QCOMPARE(window()->findChild<QLabel*>()->text(), QStringLiteral("7 von 7 Paletten"));
    // (The window system activates the window; the focus within it is ours.)
    QCOMPARE(window()->focusWidget(), window()->findChild<QLineEdit*>());
    QWidget* first = window();
    QTest::keyClick(m_form.get(), Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(window(), first);
    first->activateWindow(); // as the window system does for a window raised
    QTRY_COMPARE(QApplication::activeWindow(), first);
    QTest::keyClick(window()->findChild<QLineEdit*>(), Qt::Key_Escape);
    QVERIFY(!first->isVisible());
    const QByteArray place = TIniFile(SettingsPath()).ReadString("Uebersicht", "Fenster", {});
    QCOMPARE(place.split(',').size(), 4);
    QVERIFY(TIniFile(SettingsPath()).ReadString("Data", "Verzeichnis", {}).isEmpty());
}

void TestOverview::finds_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<int>("marked");                             // the first row's matched slot
    const QString latin1 = QFile::decodeName("gr\xFCn-alt.qvp"); // as the list shows it
    // clang-format off
    QTest::newRow("nothing typed")        << ""         << QStringList{"Grün.qvp", latin1, "Herbst.qvp", "kaputt.qvp", "Meer.qvp", "Nacht.qvp", "System.qvp"} << 0;
    QTest::newRow("name, other case")     << "HERBST"   << QStringList{"Herbst.qvp"} << 0;
    QTest::newRow("without the umlaut")   << "grun"     << QStringList{"Grün.qvp", latin1} << 0;
    QTest::newRow("with the umlaut")      << "Grün"     << QStringList{"Grün.qvp", latin1} << 0;
    QTest::newRow("#RRGGBB")              << "#FF0000"  << QStringList{"Herbst.qvp"} << 1;
    QTest::newRow("#RGB, small letters")  << " #f80 "   << QStringList{"Herbst.qvp"} << 2;
    QTest::newRow("near, nearest first")  << "#0000FF"  << QStringList{"Meer.qvp", "Nacht.qvp"} << 3;
    QTest::newRow("the other near first") << "#1414EB"  << QStringList{"Nacht.qvp", "Meer.qvp"} << 1;
    QTest::newRow("far from every one")   << "#FFFF00"  << QStringList{} << 0;
    QTest::newRow("no colour: a name")    << "#GG0000"  << QStringList{} << 0;
    // clang-format on
    // A system colour is found by the colour it shows.
    QTest::newRow("system colour") << ToQColor(clBtnFace).name() << QStringList{"System.qvp"} << 16;
}

void TestOverview::finds() {
    QFETCH(QString, query);
    QFETCH(QStringList, found);
    QFETCH(int, marked);
    open();
    window()->findChild<QLineEdit*>()->setText(query);
    QCOMPARE(rows(), found);
    QCOMPARE(window()->findChild<QLabel*>()->text(),
             QStringLiteral("%1 von 7 Paletten").arg(found.size()));
    if (!found.isEmpty())
        QCOMPARE(model()->At(0).match, marked);
}

// Palettes added, rewritten and removed in the folder: the rows follow,
// the current row stays.
void TestOverview::followsFolder() {
    open();
    auto* view = window()->findChild<QListView*>();
    view->setCurrentIndex(model()->index(model()->RowOf("Meer.qvp")));
    writeFileBytes(path("Abend.qvp"), paletteText({{1, colourValue(255, 255, 0)}}));
    QTRY_VERIFY_WITH_TIMEOUT(rows().contains("Abend.qvp"), kLater);
    QTRY_VERIFY_WITH_TIMEOUT(model()->AllRead(), kLater);
    QCOMPARE(model()->index(view->currentIndex().row()).data().toString(),
             QStringLiteral("Meer.qvp"));
    QTest::keyClicks(window()->findChild<QLineEdit*>(), "#FFFF00");
    QCOMPARE(rows(), QStringList{"Abend.qvp"});
    writeFileBytes(path("Herbst.qvp"), paletteText({{7, colourValue(255, 255, 0)}}));
    QTRY_COMPARE_WITH_TIMEOUT(rows(), (QStringList{"Abend.qvp", "Herbst.qvp"}), kLater);
    QVERIFY(::unlink(path("Abend.qvp").constData()) == 0);
    QTRY_COMPARE_WITH_TIMEOUT(rows(), QStringList{"Herbst.qvp"}, kLater);
    QCOMPARE(window()->findChild<QLabel*>()->text(), QStringLiteral("1 von 7 Paletten"));
}

// A palette is read once and kept while its file stays the same (size,
// time, identity): bytes changed behind an unchanged key are not read.
void TestOverview::keepsUnchangedPalettes() {
    open();
    QTest::keyClicks(window()->findChild<QLineEdit*>(), "#FF0000");
    QCOMPARE(rows(), QStringList{"Herbst.qvp"});
    struct stat before {};
    QVERIFY(::stat(path("Herbst.qvp").constData(), &before) == 0);
    // As long as the red palette's text: another colour of as many digits.
    const QByteArray same =
        paletteText({{1, colourValue(128, 0, 0)}, {2, colourValue(255, 128, 0)}});
    QCOMPARE(same.size(), qsizetype(before.st_size));
    const int fd = ::open(path("Herbst.qvp").constData(), O_WRONLY);
    QVERIFY(fd >= 0 && ::write(fd, same.constData(), same.size()) == same.size());
    const timespec times[2] = {before.st_atim, before.st_mtim};
    QVERIFY(::futimens(fd, times) == 0);
    ::close(fd);
    model()->AllChanged();
    QTRY_VERIFY_WITH_TIMEOUT(model()->AllRead(), kLater);
    QCOMPARE(rows(), QStringList{"Herbst.qvp"}); // kept
    const timespec later[2] = {before.st_atim, {before.st_mtim.tv_sec + 5, 0}};
    QVERIFY(::utimensat(AT_FDCWD, path("Herbst.qvp").constData(), later, 0) == 0);
    model()->AllChanged();
    QTRY_COMPARE_WITH_TIMEOUT(rows(), QStringList{}, kLater); // read again: no red any more
}

// Enter on a row selects that palette in the main window as a click does;
// the overview stays open.
void TestOverview::choosingSelectsInMainList() {
    open();
    auto* search = window()->findChild<QLineEdit*>();
    QTest::keyClicks(search, "meer");
    QTest::keyClick(search, Qt::Key_Down);
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(PalettenDatei, QByteArray("Meer.qvp"));
    QCOMPARE(m_form->StatusBar1->PanelText(1), QStringLiteral("  Meer.qvp"));
    QCOMPARE(m_form->ListBox1->Items().name(m_form->ListBox1->ItemIndex()), QByteArray("Meer.qvp"));
    QVERIFY(!covered(*m_form, 3));
    QVERIFY(window()->isVisible());
}

void TestOverview::mainListMovesCurrentRow() {
    open();
    clickRow(*m_form, m_form->ListBox1->Items().find("Nacht.qvp"));
    auto* view = window()->findChild<QListView*>();
    QCOMPARE(view->currentIndex().data().toString(), QStringLiteral("Nacht.qvp"));
}

void TestOverview::namedForScreenReaders() {
    open();
    const auto text = [this](const QByteArray& name, int role) {
        return model()->index(model()->RowOf(name)).data(role).toString();
    };
    QCOMPARE(text("Herbst.qvp", Qt::AccessibleTextRole), QStringLiteral("Herbst, 2 Farben"));
    QCOMPARE(text("Grün.qvp", Qt::AccessibleTextRole), QStringLiteral("Grün, 1 Farbe"));
    QCOMPARE(text("kaputt.qvp", Qt::AccessibleTextRole), QStringLiteral("kaputt, nicht lesbar"));
    QVERIFY(text("Herbst.qvp", Qt::AccessibleDescriptionRole)
                .startsWith(QStringLiteral("Farbe 1: Rot 255, Grün 0, Blau 0")));
    QCOMPARE(window()->findChild<QLineEdit*>()->accessibleName(), QStringLiteral("Suche"));
    QCOMPARE(window()->findChild<QLabel*>()->accessibleName(), QStringLiteral("Anzahl"));
}

QTEST_MAIN(TestOverview)
#include "tst_overview.moc"
