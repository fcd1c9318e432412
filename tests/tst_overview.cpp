// The overview of the folder's palettes: what the search finds, its rows as
// the folder changes, the palettes it keeps, the selection both ways, its
// keys and menu, what it keeps between runs and what screen readers hear.
#include "collection/collection.h"
#include "collection/collectionnames.h"
#include "colourcheck/colourcheckwindow.h"
#include "colourcheck/colourorderchoice.h"
#include "colourcheck/marksizechoice.h"
#include "colourcheck/visionchoice.h"
#include "compare/comparechooser.h"
#include "compare/comparewindow.h"
#include "overview/collectionfolders.h"
#include "overview/morecount.h"
#include "overview/overview.h"
#include "overview/overviewmodel.h"
#include "overview/overviewwindow.h"
#include "overview/placetext.h"
#include "palette/foreignwrite.h"
#include "palette/palettetext.h"
#include "platform/exception.h"
#include "platform/inifile.h"
#include "platform/treewatch.h"
#include "settings/collectionsettings.h"
#include "settings/favourites.h"
#include "settings/viewersettings.h"
#include "support/window.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDrag>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <tuple>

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
    void readAloudAsItChanges();
    void folderSwitchesWhileReading();
    void burstIsOneChange();
    void reopenShowsChangesWhileClosed();
    void rightClickBelowRows();
    void keys_data();
    void keys();
    void rowMenuActsOnItsPalette();
    void cellsAndNames();
    void dragKeepsItsPalette_data();
    void dragKeepsItsPalette();
    void sizesAndSortKept();
    void stripsAsSeen();
    void checksCurrentRow();
    void checkStaysOnGoneRow();
    void comparisonFollowsBoth();
    void oneVisionForBoth();
    void tabReachesEveryControl();
    void sortsShownWholeAndGreyed();
    void keptAlikeSortSaysHowRowsStand();
    void moreCountReadableInItsCell();
    void foundBeyondStrip();
    void longNamesWholeAtFirstSize();
    void favouritesStarred();
    void favouritesUnwritable();
    void duplicatesGrouped();
    void alikeAndCompared();
    void otherFormats();
    void otherFormatOpenedFromOutside();
    void collectionTree();
    void collectionFurtherFolders();
    void showInMainWindowFromSubfolder();
    void collectionWatchLimit();
    void coloursOrdered();
    void collectionStarsAndDuplicates();

private:
    QByteArray path(const QByteArray& name) const { return m_dir->bytePath(name); }
    void open();
    OverviewWindow* window() const;
    static ColourCheckWindow* shownCheck();
    OverviewModel* model() const;
    void activate();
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

// The colour check's window while it shows.
ColourCheckWindow* TestOverview::shownCheck() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<ColourCheckWindow*>(widget); found && found->isVisible())
            return found;
    return nullptr;
}

OverviewWindow* TestOverview::window() const {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* overview = qobject_cast<OverviewWindow*>(widget))
            return overview;
    return nullptr;
}

OverviewModel* TestOverview::model() const {
    return window() ? window()->Model() : nullptr;
}

void TestOverview::activate() {
    window()->activateWindow(); // as the window system does for a window raised
    QTRY_COMPARE(QApplication::activeWindow(), window());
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
    QCOMPARE(window()->Count()->text(), QStringLiteral("7 von 7 Paletten"));
    // (The window system activates the window; the focus within it is ours.)
    QCOMPARE(window()->focusWidget(), window()->Search());
    QWidget* first = window();
    QTest::keyClick(m_form.get(), Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(window(), first);
    first->activateWindow(); // as the window system does for a window raised
    QTRY_COMPARE(QApplication::activeWindow(), first);
    QTest::keyClick(window()->Search(), Qt::Key_Escape);
    QVERIFY(!first->isVisible());
    const QByteArray place = TIniFile(SettingsPath()).ReadString("Uebersicht", "Fenster", {});
    QCOMPARE(place.split(',').size(), 4);
    QVERIFY(TIniFile(SettingsPath()).ReadString("Data", "Verzeichnis", {}).isEmpty());
}

void TestOverview::finds_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<int>("marked");   // the first row's matched slot
    QTest::addColumn<QString>("line"); // the count's line, when not "n von 7"
    const QString latin1 = QFile::decodeName("gr\xFCn-alt.qvp"); // as the list shows it
    // clang-format off
    QTest::newRow("nothing typed")        << ""         << QStringList{"Grün.qvp", latin1, "Herbst.qvp", "kaputt.qvp", "Meer.qvp", "Nacht.qvp", "System.qvp"} << 0 << QString();
    QTest::newRow("name, other case")     << "HERBST"   << QStringList{"Herbst.qvp"} << 0 << QString();
    QTest::newRow("without the umlaut")   << "grun"     << QStringList{"Grün.qvp", latin1} << 0 << QString();
    QTest::newRow("with the umlaut")      << "Grün"     << QStringList{"Grün.qvp", latin1} << 0 << QString();
    QTest::newRow("#RRGGBB")              << "#FF0000"  << QStringList{"Herbst.qvp"} << 1 << QString();
    QTest::newRow("#RGB, small letters")  << " #f80 "   << QStringList{"Herbst.qvp"} << 2 << QString();
    QTest::newRow("near, nearest first")  << "#0000FF"  << QStringList{"Meer.qvp", "Nacht.qvp"} << 3 << QString();
    QTest::newRow("the other near first") << "#1414EB"  << QStringList{"Nacht.qvp", "Meer.qvp"} << 1 << QString();
    QTest::newRow("far from every one")   << "#FFFF00"  << QStringList{} << 0 << QString();
    QTest::newRow("no hex digits")        << "#GG0000"  << QStringList{} << 0 << "kein gültiger Farbwert";
    QTest::newRow("five digits")          << "#33AA7"   << QStringList{} << 0 << "kein gültiger Farbwert";
    QTest::newRow("eight digits")         << "#33AA77FF" << QStringList{} << 0 << "kein gültiger Farbwert";
    QTest::newRow("ss for ß, ue for ü")   << "gruen"    << QStringList{"Grün.qvp", latin1} << 0 << QString();
    // clang-format on
    // A system colour is found by the colour it shows.
    QTest::newRow("system colour")
        << ToQColor(clBtnFace).name() << QStringList{"System.qvp"} << 16 << QString();
}

void TestOverview::finds() {
    QFETCH(QString, query);
    QFETCH(QStringList, found);
    QFETCH(int, marked);
    QFETCH(QString, line);
    open();
    window()->Search()->setText(query);
    QCOMPARE(rows(), found);
    QCOMPARE(window()->Count()->text(),
             line.isEmpty() ? QStringLiteral("%1 von 7 Paletten").arg(found.size()) : line);
    if (!found.isEmpty())
        QCOMPARE(model()->At(0).match, marked);
}

// Palettes added, rewritten and removed in the folder: the rows follow,
// the current row stays.
void TestOverview::followsFolder() {
    open();
    auto* view = window()->View();
    view->setCurrentIndex(model()->index(model()->RowOf("Meer.qvp")));
    writeFileBytes(path("Abend.qvp"), paletteText({{1, colourValue(255, 255, 0)}}));
    QTRY_VERIFY_WITH_TIMEOUT(rows().contains("Abend.qvp"), kLater);
    QTRY_VERIFY_WITH_TIMEOUT(model()->AllRead(), kLater);
    QCOMPARE(model()->index(view->currentIndex().row()).data().toString(),
             QStringLiteral("Meer.qvp"));
    QTest::keyClicks(window()->Search(), "#FFFF00");
    QCOMPARE(rows(), QStringList{"Abend.qvp"});
    writeFileBytes(path("Herbst.qvp"), paletteText({{7, colourValue(255, 255, 0)}}));
    QTRY_COMPARE_WITH_TIMEOUT(rows(), (QStringList{"Abend.qvp", "Herbst.qvp"}), kLater);
    QVERIFY(::unlink(path("Abend.qvp").constData()) == 0);
    QTRY_COMPARE_WITH_TIMEOUT(rows(), QStringList{"Herbst.qvp"}, kLater);
    QCOMPARE(window()->Count()->text(), QStringLiteral("1 von 7 Paletten"));
}

// A palette is read once and kept while its file stays the same (size,
// time, identity): bytes changed behind an unchanged key are not read.
void TestOverview::keepsUnchangedPalettes() {
    open();
    QTest::keyClicks(window()->Search(), "#FF0000");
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
    auto* search = window()->Search();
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
    auto* view = window()->View();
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
    QCOMPARE(window()->Search()->accessibleName(), QStringLiteral("Suche"));
    // The count is read by its text; the field's clear button by what it does.
    QAccessibleInterface* count = QAccessible::queryAccessibleInterface(window()->Count());
    QCOMPARE(count->text(QAccessible::Name), QStringLiteral("7 von 7 Paletten"));
    window()->Search()->setText("x");
    const QList<QToolButton*> clear = window()->Search()->findChildren<QToolButton*>();
    QVERIFY(!clear.isEmpty());
    QCOMPARE(QAccessible::queryAccessibleInterface(clear.first())->text(QAccessible::Name),
             QStringLiteral("Suche leeren"));
    // A window with its title, as the desktop's windows are.
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(window());
    QCOMPARE(top->role(), QAccessible::Window);
    QCOMPARE(top->text(QAccessible::Name), window()->windowTitle());
    // A colour find says which slot matched, and how.
    window()->Search()->setText("#FF0000");
    QVERIFY(text("Herbst.qvp", Qt::AccessibleDescriptionRole)
                .startsWith(QStringLiteral("Farbe 1 von 16 genau gefunden; Farbe 1: Rot 255")));
    window()->Search()->setText("#FE0101");
    QVERIFY(text("Herbst.qvp", Qt::AccessibleDescriptionRole)
                .startsWith(QStringLiteral("Farbe 1 von 16 ähnlich gefunden;")));
}

// Arrows typed in the search field move the current row while the focus
// stays in the field. (What screen readers hear of it, and of the count's
// changes, the end-to-end test reads over a real accessibility bus.)
void TestOverview::readAloudAsItChanges() {
    open();
    activate();
    QTest::keyClicks(window()->Search(), "me");
    QCOMPARE(window()->Count()->text(), QStringLiteral("1 von 7 Paletten"));
    window()->Search()->clear();
    const int before = window()->View()->currentIndex().row();
    QTest::keyClick(window()->Search(), Qt::Key_Down);
    QCOMPARE(window()->View()->currentIndex().row(), before + 1);
    QCOMPARE(QApplication::focusWidget(), window()->Search());
}

// Another folder chosen again and again while the overview is open and
// reading: its rows are the list's at every step, and what a view can still
// ask for is alive (the sanitizers' run checks the memory).
void TestOverview::folderSwitchesWhileReading() {
    ScratchDir many;
    for (int i = 0; i < 300; ++i)
        writeFileBytes(many.bytePath("P" + QByteArray::number(i) + ".qvp"),
                       paletteText({{1 + i % 16, colourValue(i % 256, 0, 255 - i % 256)}}));
    open();
    // Reads answer later, beside the window's thread.
    ReadLane::SetPatienceForTesting(std::chrono::milliseconds(1), std::chrono::milliseconds(1));
    for (int round = 0; round < 6; ++round) {
        Verzeichnis = bytes(round % 2 == 0 ? many.path() : m_dir->path());
        m_form->Verzeichnisladen();
        window()->View()->setCurrentIndex(model()->index(model()->rowCount() / 2));
        QApplication::processEvents();
        QCOMPARE(rows(), entries(*m_form));
    }
    QTRY_VERIFY_WITH_TIMEOUT(model()->AllRead(), kLater);
    QCOMPARE(rows(), entries(*m_form));
    ReadLane::SetPatienceForTesting(std::chrono::seconds(30), std::chrono::seconds(30));
}

// A burst of new names reaches the overview as one change of its rows.
void TestOverview::burstIsOneChange() {
    open();
    QList<QByteArray> added;
    for (int i = 0; i < 16; ++i) {
        added << "Neu " + QByteArray::number(i) + ".qvp";
        writeFileBytes(path(added.last()), paletteText({{1, colourValue(0, 0, i)}}));
    }
    QSignalSpy layouts(model(), &QAbstractItemModel::layoutChanged);
    QSignalSpy resets(model(), &QAbstractItemModel::modelReset);
    m_form->EintraegeAktualisieren(added);
    QTRY_COMPARE(model()->Total(), 23);
    QCOMPARE(layouts.count() + resets.count(), 1);
    QCOMPARE(rows(), entries(*m_form));
}

// Renames and a rewrite while the overview is closed show when it opens
// again: no row keeps another file's colours.
void TestOverview::reopenShowsChangesWhileClosed() {
    clickRow(*m_form, m_form->ListBox1->Items().find("Herbst.qvp"));
    QVERIFY(!covered(*m_form, 1));
    open();
    activate();
    QTest::keyClick(window()->Search(), Qt::Key_Escape);
    QVERIFY(!window()->isVisible());
    const auto rename = [this](const QByteArray& from, const QByteArray& to) {
        QVERIFY(::rename(path(from).constData(), path(to).constData()) == 0);
    };
    rename("Herbst.qvp", "tmp.qvp");
    rename("Meer.qvp", "Herbst.qvp");
    rename("tmp.qvp", "Meer.qvp");
    writeFileBytes(path("Nacht.qvp"), paletteText({{9, colourValue(1, 2, 3)}}));
    // The main window follows (its grid shows the new Herbst), and the
    // closed overview takes the news; then it is opened again.
    QTRY_VERIFY_WITH_TIMEOUT(!covered(*m_form, 3) && covered(*m_form, 1), kLater);
    QTRY_VERIFY_WITH_TIMEOUT(!model()->AllRead(), kLater);
    m_form->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), m_form.get());
    QTest::keyClick(m_form.get(), Qt::Key_U, Qt::ControlModifier);
    QVERIFY(window()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(model()->AllRead(), kLater);
    window()->Search()->setText("#0000FF");
    QCOMPARE(rows(), QStringList{"Herbst.qvp"});
    window()->Search()->setText("#FF0000");
    QCOMPARE(rows(), QStringList{"Meer.qvp"});
    window()->Search()->setText("#010203");
    QCOMPARE(rows(), QStringList{"Nacht.qvp"});
}

// A right-click where there is no row offers nothing and leaves the keys
// where they were.
void TestOverview::rightClickBelowRows() {
    open();
    activate();
    QWidget* viewport = window()->View()->viewport();
    const QPoint below(10, viewport->height() - 5);
    QVERIFY(!window()->View()->indexAt(below).isValid());
    const int before = window()->View()->currentIndex().row();
    QTest::mouseClick(viewport, Qt::RightButton, {}, below);
    QContextMenuEvent request(QContextMenuEvent::Mouse, below, viewport->mapToGlobal(below));
    QApplication::sendEvent(viewport, &request);
    QVERIFY(request.isAccepted()); // it ends here, at no other window
    QApplication::processEvents();
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(QApplication::activeWindow(), window());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(window()->View()->currentIndex().row(), before + 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!window()->isVisible());
}

void TestOverview::keys_data() {
    QTest::addColumn<QString>("in"); // where the focus is
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("result");
    const QKeySequence save(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    // clang-format off
    QTest::newRow("Escape in the rows")      << "rows"   << QKeySequence(Qt::Key_Escape)           << "closed";
    QTest::newRow("Escape in the sort")      << "sort"   << QKeySequence(Qt::Key_Escape)           << "closed";
    QTest::newRow("Ctrl+W in the rows")      << "rows"   << QKeySequence(Qt::CTRL | Qt::Key_W)     << "closed";
    QTest::newRow("Ctrl+W in the search")    << "search" << QKeySequence(Qt::CTRL | Qt::Key_W)     << "closed";
    QTest::newRow("Ctrl+F in the rows")      << "rows"   << QKeySequence(Qt::CTRL | Qt::Key_F)     << "search";
    QTest::newRow("Ctrl+Q in the rows")      << "rows"   << QKeySequence(Qt::CTRL | Qt::Key_Q)     << "ended";
    QTest::newRow("Ctrl+C in the rows")      << "rows"   << QKeySequence(QKeySequence::Copy)       << "copied";
    QTest::newRow("Ctrl+C in the search")    << "search" << QKeySequence(QKeySequence::Copy)       << "copied";
    QTest::newRow("Ctrl+Shift+S in the rows") << "rows"  << save                                   << "export";
    QTest::newRow("Ctrl+Shift+S in the search") << "search" << save                                << "export";
    // clang-format on
}

void TestOverview::keys() {
    QFETCH(QString, in);
    QFETCH(QKeySequence, key);
    QFETCH(QString, result);
    open();
    activate();
    window()->SetCurrentName("Herbst.qvp");
    QWidget* focus = in == "rows"   ? static_cast<QWidget*>(window()->View())
                     : in == "sort" ? static_cast<QWidget*>(window()->SortChoice())
                                    : window()->Search();
    focus->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focus);
    QGuiApplication::clipboard()->setText("vorher");
    auto seen = std::make_shared<QString>();
    onModal<QFileDialog>([seen](QFileDialog* dialog) {
        *seen = dialog->directory().absolutePath() + "|" +
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        dialog->reject();
    });
    QTest::keySequence(focus, key);
    if (result == "closed") {
        QVERIFY(!window()->isVisible());
        QVERIFY(m_form->isVisible());
    } else if (result == "search") {
        QCOMPARE(QApplication::focusWidget(), window()->Search());
    } else if (result == "ended") {
        QVERIFY(!m_form->isVisible());
    } else if (result == "copied") {
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("#FF0000\tFarbe 1\n#FF8000\tFarbe 2\n"));
        QVERIFY(window()->isVisible());
    } else if (result == "export") {
        // In the palette's folder, named after the row's palette.
        QCOMPARE(*seen, m_dir->path() + "|Herbst.gpl");
    }
    cancelModalWatchers();
}

// A row's menu acts on that row's palette, with the keys it names.
void TestOverview::rowMenuActsOnItsPalette() {
    open();
    activate();
    QListView* view = window()->View();
    const auto menuAt = [view](int row) {
        const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &request);
    };
    QGuiApplication::clipboard()->setText("vorher");
    auto seen = answerNextMenu(QStringLiteral("Farbwerte kopieren"));
    menuAt(model()->RowOf("Meer.qvp"));
    QCOMPARE(*seen, (QStringList{"Farbwerte kopieren", "Exportieren als…", "Farben prüfen…",
                                 "Vergleichen mit… (aus: Keine Palette im Hauptfenster)",
                                 "Als Favorit markieren", "", "Im Hauptfenster zeigen"}));
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("#0000FF\tFarbe 3\n#000080\tFarbe 5\n"));
    QVERIFY(PalettenDatei.isEmpty()); // the menu alone chooses nothing
    // A palette without colours offers nothing to copy; the menu keys too.
    window()->SetCurrentName("kaputt.qvp");
    // The menu took the activation; the keys' shortcuts answer only in the
    // active window, which gets it back when the window system says so.
    activate();
    view->setFocus();
    seen = answerNextMenu(QStringLiteral("Im Hauptfenster zeigen"));
    QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(*seen, (QStringList{"Farbwerte kopieren (aus: nicht lesbar)",
                                 "Exportieren als… (aus: nicht lesbar)", "Farben prüfen…",
                                 "Vergleichen mit… (aus: Keine Palette im Hauptfenster)",
                                 "Als Favorit markieren", "", "Im Hauptfenster zeigen"}));
    QCOMPARE(PalettenDatei, QByteArray("kaputt.qvp"));
}

// A cell tells its colour; the rest of the row the whole name; a slot not
// in use shows nothing at all.
void TestOverview::cellsAndNames() {
    open();
    window()->resize(700, 400);
    OverviewView* view = window()->View();
    QTRY_VERIFY(view->viewport()->width() > 600);
    view->setCurrentIndex(model()->index(model()->RowOf("Grün.qvp")));
    view->clearSelection();
    const QRect row = view->visualRect(model()->index(model()->RowOf("Herbst.qvp")));
    const auto cellCentre = [&](int slot) {
        for (int x = row.left(); x <= row.right(); ++x)
            if (view->SlotAt({x, row.center().y()}) == slot) {
                int end = x;
                while (view->SlotAt({end + 1, row.center().y()}) == slot)
                    ++end;
                return QPoint((x + end) / 2, row.center().y());
            }
        return QPoint(-1, -1);
    };
    const auto tooltipAt = [view](QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &help);
        return QToolTip::text();
    };
    QCOMPARE(tooltipAt(cellCentre(1)),
             QStringLiteral("#FF0000\nRot 255, Grün 0, Blau 0 (#FF0000)"));
    QCOMPARE(tooltipAt(QPoint(row.left() + 10, row.center().y())), QStringLiteral("Herbst.qvp"));
    // Slot 3 of that palette is not in use: its place is the row's background.
    const QImage picture = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint empty = cellCentre(3);
    QVERIFY(empty.x() > 0);
    const QRgb ground = picture.pixel(row.right() - 1, row.top() + 1);
    for (int dx = -6; dx <= 6; ++dx)
        for (int dy = -6; dy <= 6; ++dy)
            QCOMPARE(QColor(picture.pixel(empty + QPoint(dx, dy))), QColor(ground));
    QCOMPARE(QColor(picture.pixel(cellCentre(1))), QColor(255, 0, 0));
}

void TestOverview::dragKeepsItsPalette_data() {
    QTest::addColumn<QString>("change");
    // clang-format off
    QTest::newRow("rows above it go") << "removed";
    QTest::newRow("rows reordered")   << "sorted";
    // clang-format on
}

// Rows that go or move between the press on a colour and the mouse's move:
// the drag carries the pressed palette's colour, wherever its row is now.
void TestOverview::dragKeepsItsPalette() {
    QFETCH(QString, change);
    open();
    window()->resize(700, 400);
    OverviewView* view = window()->View();
    QTRY_VERIFY(view->viewport()->width() > 600);
    const int pressedRow = model()->RowOf("Nacht.qvp");
    const QRect row = view->visualRect(model()->index(pressedRow));
    QPoint cell(-1, -1);
    for (int x = row.left(); x <= row.right() && cell.x() < 0; ++x)
        if (view->SlotAt({x, row.center().y()}) == 1)
            cell = QPoint(x + 2, row.center().y());
    QVERIFY(cell.x() >= 0);
    QMouseEvent press(QEvent::MouseButtonPress, cell, view->viewport()->mapToGlobal(cell),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &press);
    if (change == "removed") {
        for (const char* name : {"Herbst.qvp", "Meer.qvp", "Gr\xC3\xBCn.qvp", "gr\xFCn-alt.qvp"})
            QVERIFY(::unlink(path(name).constData()) == 0);
        QTRY_VERIFY_WITH_TIMEOUT(model()->RowOf("Nacht.qvp") < pressedRow - 2, kLater);
    } else {
        for (int choice = 0; choice < window()->SortChoice()->count(); ++choice) {
            window()->SortChoice()->setCurrentIndex(choice);
            if (model()->RowOf("Nacht.qvp") != pressedRow)
                break;
        }
        QVERIFY(model()->RowOf("Nacht.qvp") != pressedRow);
    }
    const QPoint to = cell + QPoint(30, 0);
    QMouseEvent move(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    const QList<QDrag*> drags = view->findChildren<QDrag*>();
    QCOMPARE(drags.size(), 1);
    QCOMPARE(drags.front()->mimeData()->text(), QStringLiteral("#1414EB"));
}

// Ctrl+Plus, Ctrl+Minus and Ctrl+0 size the cells: the largest still shows
// all 16 in the window's width, the smallest rows are as high as a name.
// The size, the sort (reached by Tab from the search) and the place are
// there again in the next run.
void TestOverview::sizesAndSortKept() {
    open();
    activate();
    OverviewView* view = window()->View();
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(window()->Search(), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(window()->CellSize(), 8);
    const int rowHeight = view->visualRect(model()->index(0)).height();
    QVERIFY2(rowHeight < 20 && rowHeight >= view->fontMetrics().height(),
             qPrintable(QString::number(rowHeight)));
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(window()->Search(), Qt::Key_Plus, Qt::ControlModifier);
    const QRect row = view->visualRect(model()->index(0));
    bool first = false;
    bool last = false;
    for (int x = 0; x < view->viewport()->width(); ++x) {
        first = first || view->SlotAt({x, row.center().y()}) == 1;
        last = last || view->SlotAt({x, row.center().y()}) == 16;
    }
    QVERIFY(first && last);
    QTest::keyClick(window()->Search(), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(window()->CellSize(), 16);
    QTest::keyClick(window()->Search(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(window()->Search(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window()->SortChoice());
    QTest::keyClick(window()->SortChoice(), Qt::Key_Down);
    QCOMPARE(window()->SortChoice()->currentText(), QStringLiteral("Name"));
    QTest::keyClick(window()->SortChoice(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window()->Seeing()->Forms());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3, Qt::ControlModifier);
    QCOMPARE(window()->Seeing()->Forms()->currentText(),
             QStringLiteral("Grünblindheit (Deuteranopie)"));
    window()->move(120, 90);
    const QRect place(window()->pos(), window()->size());
    QTest::keyClick(window()->SortChoice(), Qt::Key_Escape);
    QVERIFY(!window()->isVisible());
    m_form.reset();
    m_form = openForm();
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    open();
    QCOMPARE(window()->CellSize(), 20);
    QCOMPARE(window()->SortChoice()->currentText(), QStringLiteral("Name"));
    QCOMPARE(window()->Seeing()->Forms()->currentText(),
             QStringLiteral("Grünblindheit (Deuteranopie)"));
    QCOMPARE(QRect(window()->pos(), window()->size()), place);
}

// "Sehen wie" shows the strips as that vision sees them: pure red as
// deuteranopes see it, #A39000, and back with Ctrl+1.
void TestOverview::stripsAsSeen() {
    open();
    activate();
    window()->resize(700, 400);
    OverviewView* view = window()->View();
    QTRY_VERIFY(view->viewport()->width() > 600);
    view->clearSelection();
    const QRect row = view->visualRect(model()->index(model()->RowOf("Herbst.qvp")));
    QPoint red;
    for (int x = row.right(); x >= row.left() && red.isNull(); --x)
        if (view->SlotAt({x, row.center().y()}) == 1)
            red = QPoint(x - 3, row.center().y());
    QVERIFY(!red.isNull());
    const auto shown = [&] {
        return QColor(view->viewport()->grab().toImage().pixel(red)).name().toUpper();
    };
    QCOMPARE(shown(), QStringLiteral("#FF0000"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3, Qt::ControlModifier);
    QCOMPARE(shown(), QStringLiteral("#A39000"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(shown(), QStringLiteral("#FF0000"));
}

// Ctrl+K judges the current row's palette and follows the current row; a
// check opened from the main window follows that window's palette only.
void TestOverview::checksCurrentRow() {
    open();
    activate();
    window()->SetCurrentName("Herbst.qvp");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
    QVERIFY(shownCheck());
    QCOMPARE(shownCheck()->windowTitle(), QStringLiteral("Farbprüfung – Herbst"));
    QCOMPARE(shownCheck()->Matrix()->rowCount(), 2);
    window()->SetCurrentName("Meer.qvp");
    QCOMPARE(shownCheck()->windowTitle(), QStringLiteral("Farbprüfung – Meer"));
    // Below the line naming the columns, the one pair.
    QVERIFY(shownCheck()->PairsText().section('\n', 1).startsWith(
        QStringLiteral("3\t5\t#0000FF\t#000080\t")));
    // A save on disk is followed too.
    writeFileBytes(path("Meer.qvp"), paletteText({{3, colourValue(0, 0, 255)}}));
    model()->FilesChanged({"Meer.qvp"});
    QTRY_COMPARE_WITH_TIMEOUT(shownCheck()->Matrix()->rowCount(), 1, kLater);
    shownCheck()->close();
    // From the main window: the overview's rows no longer lead.
    clickRow(*m_form, m_form->ListBox1->Items().find("Nacht.qvp"));
    m_form->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), m_form.get());
    QTest::keyClick(m_form.get(), Qt::Key_K, Qt::ControlModifier);
    QVERIFY(shownCheck());
    QTRY_COMPARE(shownCheck()->windowTitle(), QStringLiteral("Farbprüfung – Nacht"));
    window()->SetCurrentName("Herbst.qvp");
    QCOMPARE(shownCheck()->windowTitle(), QStringLiteral("Farbprüfung – Nacht"));
}

// The checked row's palette deleted: the check says so and stays on it
// while the view's current row moves by itself; the user's next row is
// followed again.
void TestOverview::checkStaysOnGoneRow() {
    open();
    activate();
    window()->SetCurrentName("Herbst.qvp");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
    QVERIFY(shownCheck());
    QVERIFY(QFile::remove(QFile::decodeName(path("Herbst.qvp"))));
    QTRY_COMPARE_WITH_TIMEOUT(model()->RowOf("Herbst.qvp"), -1, kLater);
    QTRY_VERIFY_WITH_TIMEOUT(model()->AllRead(), kLater);
    QVERIFY(window()->View()->currentIndex().isValid()); // moved on by itself
    QCOMPARE(shownCheck()->windowTitle(),
             QStringLiteral("Farbprüfung – Herbst gibt es nicht mehr"));
    QCOMPARE(shownCheck()->VerdictText(), QStringLiteral("Herbst gibt es nicht mehr."));
    window()->SetCurrentName("Meer.qvp");
    QCOMPARE(shownCheck()->windowTitle(), QStringLiteral("Farbprüfung – Meer"));
}

// Ctrl+D stars the overview's current row and the main window's palette;
// the star shows in the row and to screen readers, "Nur Favoriten" shows
// the starred only, and the marks are in the settings file for the next run.
void TestOverview::favouritesStarred() {
    open();
    activate();
    const auto spoken = [this](const QByteArray& name) {
        return model()->index(model()->RowOf(name)).data(Qt::AccessibleTextRole).toString();
    };
    window()->SetCurrentName("Herbst.qvp");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(spoken("Herbst.qvp"), QStringLiteral("Herbst, Favorit, 2 Farben"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    QTRY_VERIFY(window()->OnlyFavourites()->isChecked()); // the button's press shows first
    QCOMPARE(rows(), QStringList{"Herbst.qvp"});
    QCOMPARE(window()->Count()->text(), QStringLiteral("1 von 7 Paletten"));
    // From the main window, for the palette it shows.
    clickRow(*m_form, m_form->ListBox1->Items().find("Meer.qvp"));
    QTRY_COMPARE(m_form->StatusBar1->PanelText(1), QStringLiteral("  Meer.qvp"));
    m_form->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), m_form.get());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(rows(), (QStringList{"Herbst.qvp", "Meer.qvp"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier); // and off again
    QCOMPARE(rows(), QStringList{"Herbst.qvp"});
    Favourites kept(SettingsPath());
    kept.Load();
    QCOMPARE(kept.Of(bytes(m_dir->path())), std::set<QByteArray>{"Herbst.qvp"});
}

// A settings file that cannot be written: the stars hold for the run, and
// one error box says so, not one a star.
void TestOverview::favouritesUnwritable() {
    writeFile(QFile::decodeName(SettingsPath()), "[Data]\r\n");
    open();
    activate();
    {
        const ModeScope file(QFile::decodeName(SettingsPath()), 0444);
        const ModeScope folder(QFileInfo(QFile::decodeName(SettingsPath())).absolutePath(), 0555);
        QVERIFY(file.valid() && folder.valid());
        const UnprivilegedFiles asUser;
        auto box = answerNextBox();
        window()->SetCurrentName("Herbst.qvp");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
        QVERIFY2(box->text.contains(QStringLiteral("kann nicht geschrieben werden")),
                 qPrintable(box->text));
        QVERIFY(
            box->text.endsWith(QStringLiteral("Die Favoriten gelten nur bis zum Programmende.")));
        auto again = answerNextBox();
        activate(); // the box took the activation
        window()->SetCurrentName("Meer.qvp");
        QTest::keyClick(window()->Search(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(again->text, QString());
        cancelModalWatchers();
    }
    QVERIFY(model()->At(model()->RowOf("Herbst.qvp")).row->favourite);
    QVERIFY(model()->At(model()->RowOf("Meer.qvp")).row->favourite);
    QCOMPARE(readFile(QFile::decodeName(SettingsPath())), QByteArray("[Data]\r\n"));
}

// "Doppelte finden" (Alt+D): nothing at first, said so; a reordered and
// nudged copy that comes into the folder is found with its original, the
// group told in the count line and to screen readers.
void TestOverview::duplicatesGrouped() {
    open();
    activate();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(window()->FindDuplicates()->isChecked());
    // Searched beside the window's thread: said while it searches.
    QTRY_COMPARE(window()->Count()->text(),
                 QStringLiteral("Keine fast gleichen Paletten gefunden"));
    QCOMPARE(model()->rowCount(), 0);
    writeFileBytes(path("Herbst (2).qvp"),
                   paletteText({{7, colourValue(255, 129, 1)}, {9, colourValue(254, 0, 0)}}));
    m_form->Verzeichnisladen();
    QTRY_COMPARE_WITH_TIMEOUT(rows(), (QStringList{"Herbst (2).qvp", "Herbst.qvp"}), kLater);
    QCOMPARE(window()->Count()->text(),
             QStringLiteral("1 Gruppe fast gleicher Paletten (2 Paletten)"));
    QCOMPARE(model()->index(0).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Herbst (2), Gruppe 1 von 1, 2 Farben"));
    // One palette in three other programs' formats: one group.
    ForeignPalette brand;
    for (const auto& [r, g, b] : {std::tuple{18, 52, 86}, {240, 224, 208}, {10, 200, 90}})
        brand.colours.push_back(
            ForeignColour{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), 255, "Marke", -1});
    const auto write = [&](const char* name, const std::vector<unsigned char>& bytes) {
        writeFileBytes(path(name), QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                              qsizetype(bytes.size())));
    };
    write("Marke.ase", WriteAdobeExchange(brand));
    write("Marke.soc", WriteLibreOfficePalette(brand));
    write("Marke.kpl", WriteKritaPalette(brand));
    QTRY_COMPARE_WITH_TIMEOUT(window()->Count()->text(),
                              QStringLiteral("2 Gruppen fast gleicher Paletten (5 Paletten)"),
                              kLater);
    QCOMPARE(rows(),
             (QStringList{"Herbst (2).qvp", "Herbst.qvp", "Marke.ase", "Marke.kpl", "Marke.soc"}));
    window()->FindDuplicates()->click();
    QCOMPARE(model()->rowCount(), 11);
}

// "Ähnliche zuerst" names the main window's palette and puts it first;
// "Vergleichen mit…" (Ctrl+Shift+K) sets it beside the current row, each
// pair with its distance, copied as text.
void TestOverview::alikeAndCompared() {
    clickRow(*m_form, m_form->ListBox1->Items().find("Herbst.qvp"));
    QTRY_COMPARE(m_form->StatusBar1->PanelText(1), QStringLiteral("  Herbst.qvp"));
    open();
    activate();
    QComboBox* sort = window()->SortChoice();
    const int alike = sort->findText(QStringLiteral("Ähnlichkeit zu Herbst"));
    QVERIFY(alike >= 0);
    sort->setCurrentIndex(alike);
    QCOMPARE(rows().first(), QStringLiteral("Herbst.qvp"));
    QCOMPARE(rows().last(), QStringLiteral("kaputt.qvp")); // unreadable: last
    // Each row says how far it lies, shown and heard; the palette itself not.
    const int meer = model()->RowOf("Meer.qvp");
    QVERIFY2(QRegularExpression(QStringLiteral("^Abstand 0,\\d\\d$"))
                 .match(model()->SortFigure(meer))
                 .hasMatch(),
             qPrintable(model()->SortFigure(meer)));
    QVERIFY(model()
                ->index(meer)
                .data(Qt::AccessibleTextRole)
                .toString()
                .contains(QStringLiteral(", ") + model()->SortFigure(meer) + QStringLiteral(", ")));
    QCOMPARE(model()->SortFigure(model()->RowOf("Herbst.qvp")), QString());
    // A search by name keeps the sort, and its figures; a colour search not.
    const QString figure = model()->SortFigure(meer);
    window()->Search()->setText("Meer");
    QCOMPARE(model()->SortFigure(model()->RowOf("Meer.qvp")), figure);
    window()->Search()->setText("#0000FF");
    QCOMPARE(model()->SortFigure(model()->RowOf("Meer.qvp")), QString());
    window()->Search()->clear();
    window()->SetCurrentName("Meer.qvp");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K,
                    Qt::ControlModifier | Qt::ShiftModifier);
    CompareWindow* compared = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<CompareWindow*>(widget); found && found->isVisible())
            compared = found;
    QVERIFY(compared);
    QCOMPARE(compared->windowTitle(), QStringLiteral("Vergleich – Herbst und Meer"));
    QCOMPARE(compared->Pairs()->rowCount(), 2);
    compared->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), compared);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    for (const QString& line : lines)
        QVERIFY2(
            QRegularExpression(QStringLiteral("^#(FF0000|FF8000)\\t#(0000FF|000080)\\t0,\\d{3}$"))
                .match(line)
                .hasMatch(),
            qPrintable(line));
    QVERIFY(compared->Pairs()
                ->item(0, 2)
                ->data(Qt::AccessibleTextRole)
                .toString()
                .contains(QStringLiteral(": Abstand 0,")));
    QVERIFY(compared->Distance()->text().endsWith(QStringLiteral("verschieden")));
    // The compared row read again (as one read after the ask): the
    // comparison follows it.
    writeFileBytes(path("Meer.qvp"),
                   paletteText({{1, colourValue(255, 0, 0)}, {2, colourValue(255, 128, 0)}}));
    QTRY_VERIFY_WITH_TIMEOUT(compared->Distance()->text().endsWith(QStringLiteral("fast gleich")),
                             kLater);
    QCOMPARE(compared->windowTitle(), QStringLiteral("Vergleich – Herbst und Meer"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!compared->isVisible());
}

// "Vergleichen mit…" from the main window: the overview's current row
// comes chosen in a small list, Enter compares; the comparison then
// follows both palettes (a save of the first, a rename of the second, the
// first deleted), also with the overview closed.
void TestOverview::comparisonFollowsBoth() {
    clickRow(*m_form, m_form->ListBox1->Items().find("Herbst.qvp"));
    QTRY_COMPARE(m_form->StatusBar1->PanelText(1), QStringLiteral("  Herbst.qvp"));
    open();
    window()->SetCurrentName("Meer.qvp");
    window()->close();
    m_form->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), m_form.get());
    auto offered = std::make_shared<QString>();
    onModal<CompareChooser>([offered](CompareChooser* chooser) {
        *offered = chooser->List()->currentItem()->text();
        QTest::keyClick(chooser->List(), Qt::Key_Return);
    });
    QTest::keyClick(m_form.get(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(*offered, QStringLiteral("Meer"));
    CompareWindow* compared = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<CompareWindow*>(widget); found && found->isVisible())
            compared = found;
    QVERIFY(compared);
    QCOMPARE(compared->windowTitle(), QStringLiteral("Vergleich – Herbst und Meer"));
    QTRY_COMPARE_WITH_TIMEOUT(compared->Pairs()->rowCount(), 2, kLater);
    // The first palette saved as the second: almost the same now.
    writeFileBytes(path("Herbst.qvp"),
                   paletteText({{3, colourValue(0, 0, 255)}, {5, colourValue(0, 0, 128)}}));
    QTRY_VERIFY_WITH_TIMEOUT(compared->Distance()->text().endsWith(QStringLiteral("fast gleich")),
                             kLater);
    // The second renamed: followed under its new name.
    QVERIFY(
        QFile::rename(QFile::decodeName(path("Meer.qvp")), QFile::decodeName(path("Ozean.qvp"))));
    QTRY_COMPARE_WITH_TIMEOUT(compared->windowTitle(),
                              QStringLiteral("Vergleich – Herbst und Ozean"), kLater);
    // The first deleted: said, in the title too.
    QVERIFY(QFile::remove(QFile::decodeName(path("Herbst.qvp"))));
    QTRY_COMPARE_WITH_TIMEOUT(compared->Distance()->text(),
                              QStringLiteral("Herbst gibt es nicht mehr."), kLater);
    QVERIFY(compared->windowTitle().endsWith(QStringLiteral("Herbst gibt es nicht mehr.")));
}

// The overview and the check show palettes as one vision: chosen in
// either, it is the other's, and the next run's.
void TestOverview::oneVisionForBoth() {
    open();
    activate();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
    ColourCheckWindow* check = shownCheck();
    QVERIFY(check);
    QCOMPARE(check->Choice()->Form(), 2);
    check->ChooseVision(1);
    QCOMPARE(window()->Seeing()->Form(), 1);
    // Saved once the choosing is over.
    QTRY_COMPARE(TIniFile(SettingsPath()).ReadString("Uebersicht", "SehenWie", {}),
                 VisionChoice::FormKey(1));
    // The next run's check starts with it, the overview not opened.
    check->close();
    window()->close();
    m_form = openForm();
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    clickRow(*m_form, 0);
    QTest::keyClick(m_form->ListBox1, Qt::Key_K, Qt::ControlModifier);
    check = m_form->findChild<ColourCheckWindow*>();
    QVERIFY(check);
    QCOMPARE(check->Choice()->Form(), 1);
}

// Tab goes through every control and back to the start; Shift+Tab the
// same way backwards.
void TestOverview::tabReachesEveryControl() {
    open();
    activate();
    window()->Search()->setFocus();
    QList<QWidget*> forwards;
    for (int step = 0; step < 20; ++step) {
        forwards << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == window()->Search())
            break;
    }
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window()->Search()));
    for (QWidget* control : std::initializer_list<QWidget*>{
             window()->SortChoice(), window()->Seeing()->Forms(), window()->OnlyFavourites(),
             window()->Formats(), window()->ColoursOrder()->Box(), window()->MarkSizes()->Box(),
             window()->View()})
        QVERIFY2(forwards.contains(control), qPrintable(control->accessibleName()));
    QList<QWidget*> backwards;
    for (int step = 0; step < forwards.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        backwards.prepend(QApplication::focusWidget());
    }
    QCOMPARE(backwards, forwards);
}

// The sorts' names show whole at the first size; with no palette in the
// main window, "Ähnlichkeit zu …" is greyed and says why (as the row
// menu's "Vergleichen mit…" does). Chosen, it shows the top of the rows.
void TestOverview::sortsShownWholeAndGreyed() {
    open();
    activate();
    QComboBox* sort = window()->SortChoice();
    QStyleOptionComboBox option;
    option.initFrom(sort);
    const int room =
        sort->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, sort)
            .width();
    for (int i = 0; i < sort->count(); ++i)
        QVERIFY2(sort->fontMetrics().horizontalAdvance(sort->itemText(i)) <= room,
                 qPrintable(sort->itemText(i)));
    auto* items = qobject_cast<QStandardItemModel*>(sort->model());
    const int alike = sort->findText(QStringLiteral("Ähnliche zuerst"));
    QVERIFY(alike >= 0);
    QVERIFY(!items->item(alike)->isEnabled());
    QCOMPARE(items->item(alike)->toolTip(), QStringLiteral("Keine Palette im Hauptfenster"));
    // A palette shown: offered; chosen, the top of the rows shows.
    clickRow(*m_form, m_form->ListBox1->Items().find("Nacht.qvp"));
    QTRY_VERIFY(items->item(sort->findText(QStringLiteral("Ähnlichkeit zu Nacht")))->isEnabled());
    window()->resize(window()->width(), window()->minimumSizeHint().height());
    QTRY_VERIFY(window()->View()->verticalScrollBar()->maximum() > 0); // not all rows in view
    window()->View()->scrollToBottom();
    sort->setCurrentIndex(sort->findText(QStringLiteral("Ähnlichkeit zu Nacht")));
    QCOMPARE(window()->View()->verticalScrollBar()->value(), 0);
}

// "Ähnliche zuerst" kept from the last run, and no palette in the main
// window to be like: the box says the list's order, as the rows stand; a
// palette shown, the rows and the box follow it; the choice is kept.
void TestOverview::keptAlikeSortSaysHowRowsStand() {
    MakeSettingsFolder(SettingsPath());
    TIniFile(SettingsPath()).WriteString("Uebersicht", "Sortierung", "Aehnlichkeit");
    open();
    QComboBox* sort = window()->SortChoice();
    QCOMPARE(sort->currentText(), QStringLiteral("Wie in der Liste"));
    QCOMPARE(model()->Sort(), OverviewSort::List);
    clickRow(*m_form, m_form->ListBox1->Items().find("Nacht.qvp"));
    QTRY_COMPARE(sort->currentText(), QStringLiteral("Ähnlichkeit zu Nacht"));
    QCOMPARE(rows().first(), QStringLiteral("Nacht.qvp"));
    window()->close();
    QCOMPARE(TIniFile(SettingsPath()).ReadString("Uebersicht", "Sortierung", {}),
             QByteArray("Aehnlichkeit"));
}

// "+N" at every cell size and any count: inside the cell's frame, never a
// bare "+": the pictures of different counts differ.
void TestOverview::moreCountReadableInItsCell() {
    for (const int size : kOverviewCellSizes) {
        QList<QImage> pictures;
        for (const int more : {5, 69, 241, 999, 65520}) {
            QImage picture(size + 8, size + 8, QImage::Format_ARGB32);
            picture.fill(Qt::white);
            const QRect cell(4, 4, size - 1, size - 1); // its frame on its edge pixels
            {
                QPainter painter(&picture);
                DrawMoreCount(painter, cell, more, Qt::black, QApplication::font());
            }
            int inked = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    const bool ink = picture.pixel(x, y) != qRgb(255, 255, 255);
                    const bool frame = x == cell.left() || x == cell.right() + 1 ||
                                       y == cell.top() || y == cell.bottom() + 1;
                    const bool within = cell.adjusted(0, 0, 1, 1).contains(x, y);
                    QVERIFY2(!ink || within,
                             qPrintable(QStringLiteral("+%1 at %2 px spills at %3,%4")
                                            .arg(more)
                                            .arg(size)
                                            .arg(x)
                                            .arg(y)));
                    inked += ink && !frame;
                }
            QVERIFY2(inked > 0, qPrintable(QStringLiteral("+%1 at %2 px").arg(more).arg(size)));
            for (const QImage& other : pictures)
                QVERIFY2(other != picture,
                         qPrintable(
                             QStringLiteral("+%1 at %2 px as another count").arg(more).arg(size)));
            pictures << picture;
        }
    }
}

// A colour found past the strip's first 15 cells shows in the last one,
// marked, and the row says where it lies; "+N" moves to its words.
void TestOverview::foundBeyondStrip() {
    QByteArray gimp("GIMP Palette\nName: Lang\n");
    for (int k = 1; k <= 96; ++k)
        gimp += k == 67 ? QByteArray("255 0 0\tRot\n")
                        : QByteArray::number(k) + " " + QByteArray::number(100 + k) + " 200\tF\n";
    writeFileBytes(path("Lang.gpl"), gimp);
    m_form->ListeAktualisieren();
    open();
    window()->resize(700, 400);
    QTRY_VERIFY_WITH_TIMEOUT(rows().contains("Lang.gpl"), kLater);
    window()->Search()->setText("#FF0000");
    QTRY_VERIFY(model()->RowOf("Lang.gpl") >= 0);
    const QModelIndex lang = model()->index(model()->RowOf("Lang.gpl"));
    QTRY_VERIFY(
        lang.data(Qt::AccessibleDescriptionRole)
            .toString()
            .startsWith(QStringLiteral(
                "Farbe 67 von 96 genau gefunden, im letzten Feld gezeigt; +80 nicht gezeigt")));
    QVERIFY(lang.data(Qt::ToolTipRole).toString().contains(QStringLiteral("\nFarbe 67 von 96")));
    OverviewView* view = window()->View();
    view->clearSelection();
    view->setCurrentIndex(model()->index(model()->RowOf("Herbst.qvp")));
    QTRY_VERIFY(view->viewport()->width() > 600);
    const QRect row = view->visualRect(lang);
    int last = -1;
    for (int x = row.right(); x >= row.left() && last < 0; --x)
        if (view->SlotAt({x, row.center().y()}) == PaletteSlots)
            last = x;
    QVERIFY(last > 0);
    const QImage picture = view->viewport()->grab().toImage();
    QCOMPARE(QColor(picture.pixel(last - 3, row.center().y())), QColor(255, 0, 0));
    // Without the search, "+81" there again.
    window()->Search()->clear();
    QTRY_VERIFY(QColor(view->viewport()->grab().toImage().pixel(last - 3, row.center().y())) !=
                QColor(255, 0, 0));
    // Sorted by readable pairs: by their share, shown as a percentage.
    window()->SortChoice()->setCurrentIndex(
        window()->SortChoice()->findText(QStringLiteral("Lesbare Paare")));
    const int lesbar = model()->RowOf("Lang.gpl");
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{1,3} % lesbar$"))
                 .match(model()->SortFigure(lesbar))
                 .hasMatch(),
             qPrintable(model()->SortFigure(lesbar)));
    QVERIFY(model()
                ->index(lesbar)
                .data(Qt::AccessibleTextRole)
                .toString()
                .contains(model()->SortFigure(lesbar)));
}

// At the size it first opens at, a name of 40 characters shows whole
// beside the strip, at every cell size kept.
void TestOverview::longNamesWholeAtFirstSize() {
    const QByteArray name = "Herbstfarben fuer Broschuere 2027 v2.qvp";
    QCOMPARE(name.size(), 40);
    writeFileBytes(path(name), paletteText({{1, "255"}, {16, "$00FFFFFF"}}));
    m_form->ListeAktualisieren();
    open();
    QTRY_VERIFY_WITH_TIMEOUT(rows().contains(QString::fromLatin1(name)), kLater);
    for (const int cell : {kOverviewDefaultCell, 24}) {
        while (window()->CellSize() != cell && window()->CellSize() < 40)
            window()->Grow(window()->CellSize() < cell ? 1 : -1);
        window()->resize(window()->FirstSize());
        OverviewView* view = window()->View();
        QTRY_COMPARE(window()->CellSize(), cell);
        const QModelIndex row = model()->index(model()->RowOf(name));
        const PlaceTexts fitted =
            FitPlace(view->fontMetrics(), QString::fromLatin1(name), view->NameWidth(row));
        QCOMPARE(fitted.name, QString::fromLatin1(name));
    }
}

QTEST_MAIN(TestOverview)
#include "tst_overview.moc"

namespace {

// Another program's palettes, as files: an ASE with a colour no palette of
// the editor holds, a colour table of 20 colours, a JASC palette, and a
// text file of another kind that only its ending makes look like one.
void writeOtherFormats(const ScratchDir& dir) {
    ForeignPalette brand;
    brand.name = "Marke";
    brand.colours.push_back({0x12, 0x34, 0x56, 255, "Tief", -1});
    brand.colours.push_back({0xF0, 0xE0, 0xD0, 255, "Sand", -1});
    const std::vector<unsigned char> ase = WriteAdobeExchange(brand);
    writeFileBytes(dir.bytePath("Marke.ase"),
                   QByteArray(reinterpret_cast<const char*>(ase.data()), qsizetype(ase.size())));
    QByteArray table(768, '\0');
    for (int i = 0; i < 20; ++i) {
        table[3 * i] = char(i * 12);
        table[3 * i + 1] = char(255 - i * 12);
        table[3 * i + 2] = char(100);
    }
    table += QByteArray("\x00\x14\xFF\xFF", 4); // 20 colours, none transparent
    writeFileBytes(dir.bytePath("Retro.act"), table);
    writeFileBytes(dir.bytePath("Pixel.pal"), "JASC-PAL\r\n0100\r\n1\r\n10 20 30\r\n");
    writeFileBytes(dir.bytePath("notiz.txt"), "Einkauf: Milch, Brot\n");
    writeFileBytes(dir.bytePath("Kaputt.ase"), QByteArray("ASEF\0\1\0\0\0\0\0\5", 12));
    // Endings other files share: listed by their content alone.
    writeFileBytes(dir.bytePath("Druck.xml"),
                   "<SCRIBUSCOLORS Name=\"Druck\"><COLOR NAME=\"Rot\" RGB=\"#ff0000\"/>"
                   "<COLOR NAME=\"Blau\" RGB=\"#0000ff\"/></SCRIBUSCOLORS>");
    writeFileBytes(dir.bytePath("build.xml"), "<project name=\"x\"><target/></project>");
    writeFileBytes(dir.bytePath("site.css"), "body { color: #333; }\n");
    writeFileBytes(dir.bytePath("Buch.acb"), "<?xml version=\"1.0\"?><colorbook/>");
}

} // namespace

// A folder of mixed formats: the other programs' palettes after the
// editor's, each with its mark and count; the colour search finds a colour
// only an ASE holds; a long palette's strip ends in "+N"; "Formate" keeps
// the editor's palettes alone, and is kept; such a row is not shown in the
// main window, while copy and the check take all its colours.
void TestOverview::otherFormats() {
    writeOtherFormats(*m_dir);
    m_form->ListeAktualisieren();
    QTRY_COMPARE(m_form->ListBox1->Items().count(), 7); // the main list: the editor's alone
    open();
    const QStringList all = entries(*m_form) + QStringList{"Buch.acb",  "Druck.xml", "Kaputt.ase",
                                                           "Marke.ase", "Pixel.pal", "Retro.act"};
    QTRY_COMPARE(rows(), all);
    QCOMPARE(window()->Count()->text(), QStringLiteral("13 von 13 Paletten"));
    const auto row = [this](const char* name) { return model()->index(model()->RowOf(name)); };
    // A broken file of an ending that says "palette" is listed, with its reason.
    QVERIFY2(row("Kaputt.ase")
                 .data(Qt::AccessibleTextRole)
                 .toString()
                 .startsWith(QStringLiteral("Kaputt, nicht lesbar: beschädigt")),
             qPrintable(row("Kaputt.ase").data(Qt::AccessibleTextRole).toString()));
    QCOMPARE(row("Buch.acb").data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Buch, nicht lesbar: kein Farbbuch: XML einer anderen Anwendung"));
    QCOMPARE(row("Marke.ase").data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Marke, ASE, 2 Farben"));
    QCOMPARE(row("Druck.xml").data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Druck, SCRIBUS, 2 Farben"));
    QCOMPARE(row("Retro.act").data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Retro, ACT, 20 Farben"));
    QVERIFY(row("Retro.act")
                .data(Qt::AccessibleDescriptionRole)
                .toString()
                .endsWith(QStringLiteral("Farbe 15: Rot 168, Grün 87, Blau 100 (#A85764); "
                                         "und 5 weitere")));
    // Followed as any palette: a GIMP palette added, and the text file
    // rewritten as a Paint.NET palette, join the rows.
    writeFileBytes(path("Neu.gpl"), "GIMP Palette\nName: Neu\n  1   2   3 Fast schwarz\n");
    writeFileBytes(path("notiz.txt"), "; paint.net Palette File\r\nFF102030\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(rows().contains("Neu.gpl") && rows().contains("notiz.txt"), kLater);
    QTRY_COMPARE_WITH_TIMEOUT(row("notiz.txt").data(Qt::AccessibleTextRole).toString(),
                              QStringLiteral("notiz, PDN, 1 Farbe"), kLater);
    QCOMPARE(m_form->ListBox1->Items().count(), 7);
    QFile::remove(m_dir->filePath("Neu.gpl"));
    QFile::remove(m_dir->filePath("notiz.txt"));
    QTRY_COMPARE_WITH_TIMEOUT(rows(), all, kLater);
    window()->Search()->setText("#123456");
    QCOMPARE(rows(), QStringList{"Marke.ase"});
    QCOMPARE(model()->At(0).match, 1);
    window()->Search()->clear();

    // The last cell of a long strip tells what it does not show.
    window()->resize(700, 400);
    OverviewView* view = window()->View();
    QTRY_VERIFY(view->viewport()->width() > 600);
    const QRect retro = view->visualRect(row("Retro.act"));
    QPoint last(-1, -1);
    for (int x = retro.right(); x >= retro.left() && last.x() < 0; --x)
        if (view->SlotAt({x, retro.center().y()}) == 16)
            last = QPoint(x - 2, retro.center().y());
    QVERIFY(last.x() > 0);
    QHelpEvent help(QEvent::ToolTip, last, view->viewport()->mapToGlobal(last));
    QApplication::sendEvent(view->viewport(), &help);
    QCOMPARE(QToolTip::text(), QStringLiteral("und 5 weitere Farben"));

    // Not for the main window, by menu or Enter; copy with the colours' names.
    activate();
    window()->SetCurrentName("Marke.ase");
    view->setFocus();
    auto seen = answerNextMenu(QStringLiteral("Farbwerte kopieren"));
    QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY(seen->contains(
        QStringLiteral("Im Hauptfenster zeigen (aus: nur Farbschemas (.qvp) im Hauptfenster)")));
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("#123456\tTief\n#F0E0D0\tSand\n"));
    activate();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(PalettenDatei.isEmpty());
    // It says why, where the count is heard; until another row is current.
    QAccessibleInterface* count = QAccessible::queryAccessibleInterface(window()->Count());
    QVERIFY2(count->text(QAccessible::Name)
                 .startsWith(QStringLiteral("nur Farbschemas (.qvp) im Hauptfenster – ")),
             qPrintable(count->text(QAccessible::Name)));
    QTest::keyClick(view, Qt::Key_Down);
    QVERIFY(!count->text(QAccessible::Name).startsWith(QStringLiteral("nur Farbschemas")));

    // The check takes all 20 colours, the matrix too.
    window()->SetCurrentName("Retro.act");
    QTest::keyClick(view, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(shownCheck());
    QCOMPARE(shownCheck()->windowTitle(), QStringLiteral("Farbprüfung – Retro"));
    QCOMPARE(shownCheck()->Matrix()->rowCount(), 20);
    shownCheck()->close();

    // Only the editor's palettes, kept for the next run.
    window()->Formats()->setCurrentIndex(1);
    QCOMPARE(rows(), entries(*m_form));
    window()->close();
    QCOMPARE(TIniFile(SettingsPath()).ReadString("Uebersicht", "Formate", {}),
             QByteArray("Farbschemas"));
}

// A palette of another format opened from outside (the command line, a
// drop): its folder is listed and the overview opens on its row, also when
// only reading tells that it is one (a .pal). What no palette is, is named.
void TestOverview::otherFormatOpenedFromOutside() {
    writeOtherFormats(*m_dir);
    m_form->PfadOeffnen(path("Pixel.pal"));
    QTRY_VERIFY(window() != nullptr && window()->isVisible());
    QTRY_COMPARE(window()->CurrentName(), QByteArray("Pixel.pal"));
    QCOMPARE(m_form->ListBox1->Items().count(), 7);
    const QString error = [&] {
        try {
            m_form->PfadOeffnen(path("notiz.txt"));
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    }();
    QVERIFY2(error.startsWith(m_dir->filePath("notiz.txt") + QStringLiteral(" ist keine Palette")),
             qPrintable(error));
}

namespace {

QByteArray gimpPalette(const char* colour) {
    return QByteArray("GIMP Palette\nName: x\n") + colour + "\tFarbe\n";
}

} // namespace

// Subfolders at every depth: each palette's row shows its place, the folder
// part found by the search; a subfolder made and removed while the window
// is open comes and goes; "Unterordner einbeziehen" switches them and is
// kept.
void TestOverview::collectionTree() {
    QVERIFY(::mkdir(path("DawnBringer").constData(), 0755) == 0);
    QVERIFY(::mkdir(path("BEHR_2020").constData(), 0755) == 0);
    QVERIFY(::mkdir(path("BEHR_2020/ASE").constData(), 0755) == 0);
    writeFileBytes(path("DawnBringer/db16.gpl"), gimpPalette("20 12 28"));
    writeFileBytes(path("BEHR_2020/ASE/Sand.gpl"), gimpPalette("230 200 150"));
    writeFileBytes(path("BEHR_2020/Kalk.qvp"), paletteText({{1, colourValue(250, 250, 240)}}));
    open();
    QTRY_COMPARE_WITH_TIMEOUT(window()->Count()->text(), QStringLiteral("10 von 10 Paletten"),
                              kLater);
    QVERIFY(rows().contains("DawnBringer/db16.gpl"));
    QVERIFY(rows().contains("BEHR_2020/ASE/Sand.gpl"));
    QCOMPARE(m_form->ListBox1->Items().count(), 7); // the main list: its own folder's alone
    const int db16 = model()->RowOf(path("DawnBringer/db16.gpl"));
    QVERIFY(db16 >= 0);
    QTRY_COMPARE_WITH_TIMEOUT(model()
                                  ->index(model()->RowOf(path("DawnBringer/db16.gpl")))
                                  .data(Qt::AccessibleTextRole)
                                  .toString(),
                              QStringLiteral("DawnBringer/db16, GPL, 1 Farbe"), kLater);
    window()->Search()->setText("behr");
    QCOMPARE(rows(), (QStringList{"BEHR_2020/Kalk.qvp", "BEHR_2020/ASE/Sand.gpl"}));
    window()->Search()->setText("#140C1C");
    QCOMPARE(rows(), QStringList{"DawnBringer/db16.gpl"});
    window()->Search()->clear();

    QVERIFY(::mkdir(path("Neu").constData(), 0755) == 0);
    QVERIFY(::mkdir(path("Neu/Tief").constData(), 0755) == 0);
    writeFileBytes(path("Neu/Tief/Abend.gpl"), gimpPalette("255 255 0"));
    QTRY_VERIFY_WITH_TIMEOUT(rows().contains("Neu/Tief/Abend.gpl"), kLater);
    QVERIFY(::unlink(path("Neu/Tief/Abend.gpl").constData()) == 0);
    QVERIFY(::rmdir(path("Neu/Tief").constData()) == 0);
    QTRY_VERIFY_WITH_TIMEOUT(!rows().contains("Neu/Tief/Abend.gpl"), kLater);

    activate();
    QTest::keyClick(window(), Qt::Key_U, Qt::AltModifier);
    QTRY_VERIFY(!window()->Subfolders()->isChecked()); // a mnemonic clicks as a click shows
    QTRY_COMPARE(rows(), entries(*m_form));
    window()->close();
    QCOMPARE(TIniFile(SettingsPath()).ReadString("Uebersicht", "Unterordner", {}), "0");
    QTest::keyClick(m_form.get(), Qt::Key_U, Qt::ControlModifier);
    QVERIFY(!window()->Subfolders()->isChecked());
    window()->Subfolders()->setChecked(true);
    QTRY_COMPARE_WITH_TIMEOUT(rows().size(), 10, kLater);
}

// Further folders chosen in "Ordner der Sammlung…": kept in [Sammlung]
// with [Data] as it was, their rows named from their own folders; a
// folder missing now is marked and comes when it does; removed, its rows go.
void TestOverview::collectionFurtherFolders() {
    const ScratchDir other;
    QVERIFY(other.isValid());
    const QByteArray second = other.bytePath("Zweiter Ort");
    QVERIFY(::mkdir(second.constData(), 0755) == 0);
    writeFileBytes(second + "/Dort dr\xC3\xBC"
                            "ben.gpl",
                   gimpPalette("1 2 3"));
    SaveSettings(SettingsPath(), {Verzeichnis, "/usr/bin/editor"}); // as the main window writes it
    const QByteArray data = readFile(QString::fromUtf8(SettingsPath()));
    QVERIFY(data.contains("Verzeichnis="));
    open();
    activate();
    QTest::keyClick(window(), Qt::Key_O, Qt::AltModifier);
    Overview* overview = m_form->findChild<Overview*>();
    QVERIFY(overview != nullptr);
    QTRY_VERIFY(overview->FoldersDialog() != nullptr && overview->FoldersDialog()->isVisible());
    CollectionFoldersDialog* dialog = overview->FoldersDialog();
    QCOMPARE(dialog->List()->count(), 0);
    dialog->Add(second);
    dialog->Add(other.bytePath("kommt noch"));
    QCOMPARE(dialog->List()->count(), 2);
    QCOMPARE(TIniFile(SettingsPath()).ReadString("Sammlung", "Ordner1", {}), second);
    QVERIFY(readFile(QString::fromUtf8(SettingsPath())).startsWith(data));
    QTRY_VERIFY_WITH_TIMEOUT(rows().contains(QStringLiteral("Zweiter Ort/Dort drüben.gpl")),
                             kLater);
    QTRY_VERIFY_WITH_TIMEOUT(overview->Folders()->IsMissing(other.bytePath("kommt noch")), kLater);

    QVERIFY(::mkdir(other.bytePath("kommt noch").constData(), 0755) == 0);
    writeFileBytes(other.bytePath("kommt noch/Spät.gpl"), gimpPalette("9 9 9"));
    QTRY_VERIFY_WITH_TIMEOUT(rows().contains(QStringLiteral("kommt noch/Spät.gpl")), kLater);

    dialog->List()->setCurrentRow(0);
    QTest::keyClick(dialog->List(), Qt::Key_Delete);
    QCOMPARE(dialog->List()->count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!rows().contains(QStringLiteral("Zweiter Ort/Dort drüben.gpl")),
                             kLater);
    QCOMPARE(TIniFile(SettingsPath()).ReadString("Sammlung", "Ordner1", {}),
             other.bytePath("kommt noch"));
    dialog->close();
}

// "Im Hauptfenster zeigen" on a row of a subfolder: the main window goes
// to that folder, as its chooser would, and selects the palette; the
// overview keeps the whole collection.
void TestOverview::showInMainWindowFromSubfolder() {
    QVERIFY(::mkdir(path("Kunde").constData(), 0755) == 0);
    writeFileBytes(path("Kunde/Marke.qvp"), paletteText({{2, colourValue(10, 200, 30)}}));
    writeFileBytes(path("Kunde/Andere.qvp"), paletteText({{1, colourValue(0, 0, 0)}}));
    open();
    QTRY_VERIFY_WITH_TIMEOUT(rows().contains("Kunde/Marke.qvp"), kLater);
    window()->View()->setCurrentIndex(model()->index(model()->RowOf(path("Kunde/Marke.qvp"))));
    QTest::keyClick(window()->View(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(Verzeichnis, path("Kunde"), kLater);
    QTRY_COMPARE_WITH_TIMEOUT(PalettenDatei, QByteArray("Marke.qvp"), kLater);
    QCOMPARE(m_form->ListBox1->Items().count(), 2);
    // The collection stays: the first folder's own palettes by their places.
    QTRY_COMPARE_WITH_TIMEOUT(rows().size(), 9, kLater);
    QVERIFY(rows().contains("Herbst.qvp"));
    QVERIFY(rows().contains("Kunde/Marke.qvp")); // the main folder's, named by its own name
    QVERIFY(model()->RowOf("Marke.qvp") >= 0);
    m_form->FormClose(m_form.get());
    QCOMPARE(TIniFile(SettingsPath()).ReadString("Data", "Verzeichnis", {}), path("Kunde"));
    // Without subfolders the collection starts at the main folder: its own
    // rows by their own names again.
    window()->Subfolders()->setChecked(false);
    QTRY_COMPARE_WITH_TIMEOUT(rows(), entries(*m_form), kLater);
}

// Past the system's limit of watches the count line says so; F5 lists again.
void TestOverview::collectionWatchLimit() {
    QVERIFY(::mkdir(path("a").constData(), 0755) == 0);
    QVERIFY(::mkdir(path("b").constData(), 0755) == 0);
    {
        TreeWatch::LimitForTesting(1);
        open();
        Overview* overview = m_form->findChild<Overview*>();
        QTRY_VERIFY_WITH_TIMEOUT(overview->Folders()->Settled(), kLater);
        TreeWatch::LimitForTesting(-1);
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        window()->Count()->text().contains(QStringLiteral("Änderungen werden nicht mehr verfolgt")),
        kLater);
    QTest::keyClick(window()->Search(), Qt::Key_F5);
    QTRY_VERIFY_WITH_TIMEOUT(!window()->Count()->text().contains(QStringLiteral("verfolgt")),
                             kLater);
    writeFileBytes(path("b/spaet.gpl"), gimpPalette("1 1 1"));
    QTRY_VERIFY_WITH_TIMEOUT(rows().contains("b/spaet.gpl"), kLater);
}

// "Farben ordnen": the strips, the check's swatches and the comparison
// show the colours by lightness (or hue); the numbers stay the file's, the
// check's pairs and the copy keep the file's order; the choice is kept.
void TestOverview::coloursOrdered() {
    open();
    const OverviewRow* meer = model()->At(model()->RowOf("Meer.qvp")).row;
    QCOMPARE(CellSlot(*meer, 1, model()->ColoursOrdered()), 0); // slot 1 not in use
    QCOMPARE(CellSlot(*meer, 3, model()->ColoursOrdered()), 3);
    window()->ColoursOrder()->Choose(ColourOrder::Lightness);
    QCOMPARE(model()->ColoursOrdered(), ColourOrder::Lightness);
    // Navy (slot 5) before blue (slot 3), packed from the first cell.
    QCOMPARE(CellSlot(*meer, 1, model()->ColoursOrdered()), 5);
    QCOMPARE(CellSlot(*meer, 2, model()->ColoursOrdered()), 3);
    QCOMPARE(CellSlot(*meer, 3, model()->ColoursOrdered()), 0);
    QCOMPARE(StripColourAt(*meer, 1, model()->ColoursOrdered()), std::optional<TColor>(0x800000));
    activate();
    window()->SetCurrentName("Meer.qvp");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
    QVERIFY(shownCheck());
    QCOMPARE(shownCheck()->OrderChoice()->Chosen(), ColourOrder::Lightness);
    QStringList swatches;
    for (QWidget* swatch : shownCheck()->findChildren<QWidget*>())
        if (swatch->accessibleName().startsWith(QStringLiteral("Farbe ")))
            swatches << swatch->accessibleName().section(QLatin1Char(':'), 0, 0);
    QCOMPARE(swatches, (QStringList{"Farbe 5", "Farbe 3"}));
    QVERIFY(shownCheck()->PairsText().section('\n', 1).startsWith(QStringLiteral("3\t5\t")));
    // Chosen in the check, the overview follows.
    shownCheck()->OrderChoice()->Choose(ColourOrder::Stored);
    QCOMPARE(model()->ColoursOrdered(), ColourOrder::Stored);
    shownCheck()->OrderChoice()->Choose(ColourOrder::Hue);
    QCOMPARE(TIniFile(SettingsPath()).ReadString("Uebersicht", "FarbenOrdnen", {}), "Farbton");
    shownCheck()->close();
}

// Across the collection: a star on a subfolder's palette is kept for that
// folder by the file's own name, and the same palette as GIMP's in a
// subfolder and as a hex list in a further folder is one group.
void TestOverview::collectionStarsAndDuplicates() {
    QVERIFY(::mkdir(path("Sub").constData(), 0755) == 0);
    writeFileBytes(path("Sub/Marke.gpl"),
                   "GIMP Palette\nName: Marke\n  0  71 171\tBlau\n227   0  41\tRot\n");
    const ScratchDir other;
    QVERIFY(other.isValid());
    writeFileBytes(other.bytePath("Marke.hex"), "0047AB\nE30029\n");
    SaveCollectionFolders(SettingsPath(), {PlainFolder(other.bytePath(""))});
    open();
    QTRY_VERIFY_WITH_TIMEOUT(
        rows().contains("Sub/Marke.gpl") &&
            rows().contains(QFileInfo(other.path()).fileName() + QStringLiteral("/Marke.hex")),
        kLater);
    activate();
    window()->SetCurrentName(path("Sub/Marke.gpl"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
    QTRY_VERIFY(model()->At(model()->RowOf(path("Sub/Marke.gpl"))).row->favourite);
    Favourites kept(SettingsPath());
    kept.Load();
    QCOMPARE(kept.Of(path("Sub")), std::set<QByteArray>{"Marke.gpl"});
    QVERIFY(kept.Of(bytes(m_dir->path())).empty());
    // Judged by its own name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
    QTRY_VERIFY(shownCheck());
    QCOMPARE(shownCheck()->windowTitle(), QStringLiteral("Farbprüfung – Marke"));
    // The main folder listed again: the subfolder's palette is not gone.
    Overview* overview = m_form->findChild<Overview*>();
    QSignalSpy gone(overview, &Overview::CurrentGone);
    overview->FolderListed(Verzeichnis, m_form->ListBox1->Items().names());
    QCOMPARE(gone.size(), 0);
    QCOMPARE(shownCheck()->windowTitle(), QStringLiteral("Farbprüfung – Marke"));
    shownCheck()->close();
    activate();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(window()->FindDuplicates()->isChecked());
    QTRY_COMPARE_WITH_TIMEOUT(window()->Count()->text(),
                              QStringLiteral("1 Gruppe fast gleicher Paletten (2 Paletten)"),
                              kLater);
    QCOMPARE(rows().size(), 2);
    QVERIFY(rows().contains("Sub/Marke.gpl"));
}
