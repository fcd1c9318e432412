/*
 * Drives a real main window through keys, clicks and Qt's accessibility interface, and compares
 * what it paints pixel by pixel. Before each test a scratch folder gets two small palettes and a
 * fresh window lists them; the row a test clicks then decides which colour slots are uncovered.
 * Dialogs block the code that opens them, so a test registers its answer with onModal before it
 * sends the key. The window shares the globals Verzeichnis and PalettenDatei with the tests, and
 * the settings file on disk outlives a window, so both are reset between tests.
 */
#include "palette/palettetext.h"
#include "shell/formaccessibility.h"
#include "support/window.h"

#include "widgets/svgicon.h"

#include <QAccessible>
#include <QFileDialog>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

using namespace testsupport;

// What a person without a mouse, with a screen reader or on a dense screen
// gets: shortcuts, a visible focus, names and colours, sharp images.
class TestAccess : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before and cleanup after each test function, and for a table once per row,
    // so no row sees the window of another.
    void init();
    void cleanup();

    void shortcuts_data();
    void shortcuts();
    void escapeOnlyWhileHelpShown();
    void listShowsItsFocus();
    void accessibleTree();
    void slotsTellTheirColours();
    void statusPanelsAnnounceChanges();
    void iconsSharpAtRatio2();
    void outlineEvenAtRatio15();
    void drawnIconsMatchTheSvg_data();
    void drawnIconsMatchTheSvg();

private:
    // The interface belongs to Qt's accessibility cache: callers use it and must not delete it.
    QAccessibleInterface* accessible(QObject* object) {
        return QAccessible::queryAccessibleInterface(object);
    }
    // Declared before m_form, so that on destruction the window goes first and its folder after
    // it.
    std::unique_ptr<ScratchDir> m_dir;
    std::unique_ptr<TForm1> m_form;
};

// Old settings must be gone before openForm starts the application state, or a folder saved by an
// earlier run could come in.
void TestAccess::init() {
    removeSettings();
    m_dir = std::make_unique<ScratchDir>();
    // The low byte of a colour is red: 255 is 0x0000FF, pure red, and $00FF0000 is pure blue.
    // Slots 3 to 16 have no entry here, which the slot tests rely on.
    writeFile(m_dir->filePath("Alpha.qvp"), paletteText({{1, "255"}, {2, "$00FF0000"}}));
    writeFile(m_dir->filePath("beta.qvp"), paletteText({{3, "65280"}}));
    m_form = openForm();
    // Set only after openForm, which empties Verzeichnis; set earlier, the folder would be lost
    // and the list would not show the two palettes.
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    m_form->activateWindow();
    // Shortcuts and keyboard focus work only in the active window, so no test may start before
    // this.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

// The row that closes the window leaves a settings file behind, so it is removed here too. The
// scratch folder stays until the next init replaces it.
void TestAccess::cleanup() {
    m_form.reset();
    removeSettings();
}

void TestAccess::shortcuts_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("effect");
    // clang-format off
    QTest::newRow("Ctrl+O chooses a folder")   << int(Qt::Key_O)  << int(Qt::ControlModifier) << "chooser";
    QTest::newRow("Ctrl+E opens the editor")   << int(Qt::Key_E)  << int(Qt::ControlModifier) << "editor";
    QTest::newRow("F1 shows the help")         << int(Qt::Key_F1) << int(Qt::NoModifier)      << "help";
    QTest::newRow("Ctrl+Q closes the window")  << int(Qt::Key_Q)  << int(Qt::ControlModifier) << "close";
    // clang-format on
}

// Each row presses one shortcut in the list and then checks the branch named by its effect. The
// two rows that lead to a dialog need their watcher waiting beforehand, because keyClick comes
// back only when the dialog is closed.
void TestAccess::shortcuts() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, effect);
    // Uncovers the slots of Alpha.qvp first; otherwise the later check that all are covered would
    // hold even if the shortcut did nothing.
    clickRow(*m_form, 0);
    QVERIFY(!covered(*m_form, 1));
    // Shared and captured by value, because a watcher whose dialog never comes outlives this
    // function.
    auto chooserSeen = std::make_shared<bool>(false);
    auto box = std::make_shared<BoxSeen>();
    if (effect == "chooser")
        onModal<QDialog>([chooserSeen](QDialog* dialog) {
            *chooserSeen = true;
            dialog->reject();
        });
    if (effect == "editor")
        onModal<QMessageBox>([box](QMessageBox* message) {
            record(*message, *box);
            // The file dialog's watcher must wait before the click: the click opens that dialog,
            // and nothing after it runs until the dialog is closed.
            onModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
            message->button(QMessageBox::Ok)->click();
        });
    QTest::keyClick(m_form->ListBox1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (effect == "chooser") {
        QVERIFY(*chooserSeen);
        QVERIFY(allCovered(*m_form)); // the rest of the handler ran
    } else if (effect == "editor") {
        QCOMPARE(box->title, QStringLiteral("Tintaro Studio Viewer"));
    } else if (effect == "help") {
        QVERIFY(m_form->Panel1->isVisible());
    } else {
        // Polled, as the window may close only once the event loop runs again.
        QTRY_VERIFY(!m_form->isVisible());
        QVERIFY(QFile::exists(QFile::decodeName(SettingsPath()))); // FormClose saved
    }
    // Letters still go to the list's type-ahead.
    if (effect != "close") {
        // An open help panel is hidden first, so that the letter reaches the list. Typing b then
        // has to move from Alpha.qvp to beta.qvp.
        QTest::keyClick(m_form->Panel1->isVisible() ? static_cast<QWidget*>(m_form.get())
                                                    : m_form->ListBox1,
                        Qt::Key_Escape);
        QTest::keyClicks(m_form->ListBox1, "b");
        QCOMPARE(PalettenDatei, QByteArray("beta.qvp"));
    }
}

void TestAccess::escapeOnlyWhileHelpShown() {
    QTest::keyClick(m_form.get(), Qt::Key_F1);
    QVERIFY(m_form->Panel1->isVisible());
    // Escape is pressed inside the help text, so the test fails if the text keeps the key for
    // itself.
    m_form->Memo1->setFocus();
    QTest::keyClick(m_form->Memo1, Qt::Key_Escape);
    QVERIFY(m_form->Panel1->isHidden());
    QTest::keyClick(m_form.get(), Qt::Key_Escape); // nothing to hide: changes nothing
    QVERIFY(m_form->Panel1->isHidden());
    QVERIFY(m_form->isVisible());
}

// The focused list marks its first row before any row is current, and the
// current row after a selection; without the focus, neither.
void TestAccess::listShowsItsFocus() {
    // Grabs row 0 as painted at the time of the call. No row has been chosen since init, so a
    // difference between two grabs comes from the focus alone.
    const auto firstRow = [this] {
        const QRect row = m_form->ListBox1->visualRect(m_form->ListBox1->Items().index(0));
        return m_form->ListBox1->viewport()->grab(row).toImage();
    };
    m_form->ListBox1->setFocus();
    QTRY_VERIFY(m_form->ListBox1->hasFocus());
    const QImage focused = firstRow();
    m_form->ToolButton1->setFocusPolicy(Qt::StrongFocus); // somewhere else to go
    m_form->ToolButton1->setFocus();
    QTRY_VERIFY(!m_form->ListBox1->hasFocus());
    const QImage unfocused = firstRow();
    QVERIFY(focused != unfocused);
    // The frame lies on the row's edge, the text stays as it was.
    QVERIFY(focused.pixelColor(0, focused.height() / 2) !=
            unfocused.pixelColor(0, unfocused.height() / 2));
}

// Checks roles, names and order as a screen reader meets them. Names are gathered in child order,
// so a button or slot out of sequence fails as much as a missing one.
void TestAccess::accessibleTree() {
    QAccessibleInterface* window = accessible(m_form.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name),
             QStringLiteral("Brelvoria Tintaro Studio Viewer Version 1.0.3"));
    QStringList buttons;
    int separators = 0;
    QAccessibleInterface* bar = accessible(m_form->ToolBar1);
    QCOMPARE(bar->role(), QAccessible::ToolBar);
    for (int i = 0; i < bar->childCount(); ++i) {
        QAccessibleInterface* child = bar->child(i);
        if (child->role() == QAccessible::Separator)
            ++separators;
        else if (child->role() == QAccessible::Button)
            buttons << child->text(QAccessible::Name);
    }
    QCOMPARE(buttons, (QStringList{"Verzeichnis öffnen", "In Brelvoria Tintaro Studio öffnen",
                                   "Hilfe", "Programm beenden"}));
    QCOMPARE(separators, 3);
    QCOMPARE(accessible(m_form->ListBox1)->text(QAccessible::Name), QStringLiteral("Farbschemata"));
    QCOMPARE(accessible(m_form->Memo1)->text(QAccessible::Name), QStringLiteral("Hilfe"));
    QCOMPARE(accessible(m_form->Button1)->text(QAccessible::Name), QStringLiteral("OK"));
    QCOMPARE(accessible(m_form->ToolButton1)->text(QAccessible::Description),
             QStringLiteral("Verzeichnis öffnen")); // the tooltip stays
    // No shape one by one: the window's children are its controls and 16 slots.
    QStringList slotNames;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        QVERIFY(!qobject_cast<TShape*>(child->object()) || child->role() == QAccessible::Graphic);
        if (child->role() == QAccessible::Graphic)
            slotNames << child->text(QAccessible::Name);
        // Index and child must agree in both directions, since assistive tools walk the tree
        // either way.
        QCOMPARE(window->indexOfChild(child), i);
    }
    QStringList expected;
    for (int slot = 1; slot <= 16; ++slot)
        expected << QStringLiteral("Farbe %1").arg(slot);
    QCOMPARE(slotNames, expected);
}

void TestAccess::slotsTellTheirColours() {
    QAccessibleInterface* window = accessible(m_form.get());
    // Searches by name at each call, so every check reads the tree as it is then; gives null when
    // no child bears the name.
    const auto slotAt = [&](int slot) {
        QAccessibleInterface* found = nullptr;
        for (int i = 0; i < window->childCount(); ++i)
            if (window->child(i)->text(QAccessible::Name) == QStringLiteral("Farbe %1").arg(slot))
                found = window->child(i);
        return found;
    };
    QVERIFY(slotAt(1)->state().invisible);
    QCOMPARE(slotAt(1)->text(QAccessible::Description), QStringLiteral("leer"));
    clickRow(*m_form, 0);
    QCOMPARE(slotAt(1)->text(QAccessible::Description),
             QStringLiteral("Rot 255, Grün 0, Blau 0 (#FF0000)"));
    QVERIFY(!slotAt(1)->state().invisible);
    QCOMPARE(slotAt(2)->text(QAccessible::Description),
             QStringLiteral("Rot 0, Grün 0, Blau 255 (#0000FF)"));
    // Alpha.qvp sets only slots 1 and 2, so slot 3 stays hidden after the click.
    QVERIFY(slotAt(3)->state().invisible);
    // Low byte first: 0x56 is 86 for red, 0x34 is 52 for green, 0x12 is 18 for blue, so the hex
    // text reads in reverse order of the number.
    QCOMPARE(ColourDescription(0x00123456), QStringLiteral("Rot 86, Grün 52, Blau 18 (#563412)"));
}

// The two leading blanks belong to the panel's text and are expected in the name. The count is
// that of the two files written by init.
void TestAccess::statusPanelsAnnounceChanges() {
    QAccessibleInterface* bar = accessible(m_form->StatusBar1);
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    QCOMPARE(bar->childCount(), 2);
    QCOMPARE(bar->child(0)->text(QAccessible::Name), QStringLiteral("  2 Einträge"));
    QCOMPARE(bar->child(1)->text(QAccessible::Name),
             QStringLiteral("  Bitte Farbschema wählen..."));
    clickRow(*m_form, 1);
    QCOMPARE(accessible(m_form->StatusBar1)->child(1)->text(QAccessible::Name),
             QStringLiteral("  beta.qvp"));
}

namespace {

// Whether the picture is made of 2-by-2 blocks of equal pixels, as one drawn
// at half the size and enlarged would be.
bool enlarged(const QImage& image) {
    // One uneven block is enough for false. An odd last row or column is left out, and a picture
    // of a single colour counts as enlarged.
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p ||
                image.pixel(x + 1, y + 1) != p)
                return false;
        }
    return true;
}

// Paints the widget as a screen of the given ratio would: the pixmap is sized in device pixels, so
// a width of 24 at ratio 2 gives 48. It is filled first because a new pixmap's content is
// undefined.
QImage renderAt(QWidget& widget, qreal ratio) {
    QPixmap pixmap(widget.size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    widget.render(&pixmap);
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

void TestAccess::iconsSharpAtRatio2() {
    for (TToolButton* button :
         {m_form->ToolButton1, m_form->ToolButton2, m_form->ToolButton3, m_form->ToolButton4}) {
        const QImage picture = renderAt(*button, 2.0);
        QVERIFY2(!enlarged(picture), qPrintable(button->toolTip()));
        // The size in logical units stays 24 by 24; only the number of pixels behind it grows.
        QCOMPARE(button->iconSize(), QSize(24, 24));
    }
    // 128 logical units at ratio 2 ask for a picture of 256 pixels.
    QVERIFY(!enlarged(QApplication::windowIcon().pixmap(QSize(128, 128), 2.0).toImage()));
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        QCOMPARE(QApplication::windowIcon().pixmap(QSize(size, size)).size(), QSize(size, size));
}

namespace {

QImage imageOf(const QString& svg, int size) {
    return SvgIcon(svg).pixmap(QSize(size, size)).toImage();
}

} // namespace

void TestAccess::drawnIconsMatchTheSvg_data() {
    QTest::addColumn<QString>("icon");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("drawn"); // at build time, or now from the SVG
    // The last size in each list is the one with no drawn picture: 42 for the toolbar icons, 48
    // for the viewer icon. The toolbar icons do have a drawn 48.
    for (const char* icon : {"folder", "editor", "help", "exit"})
        for (int size : {24, 30, 36, 48, 72, 42})
            QTest::addRow("%s at %d", icon, size)
                << QString::fromLatin1(icon) << size << (size != 42);
    for (int size : {16, 32, 64, 128, 48})
        QTest::addRow("viewer at %d", size) << QStringLiteral("viewer") << size << (size != 48);
}

// The toolbar's icons and the window icon come as pictures drawn at build
// time for the usual sizes, and from the SVG for any other: the same pixels
// either way.
void TestAccess::drawnIconsMatchTheSvg() {
    QFETCH(QString, icon);
    QFETCH(int, size);
    QFETCH(bool, drawn);
    const QString svg = QStringLiteral(":/icons/%1.svg").arg(icon);
    // Checked apart from the pixels: if a drawn picture were missing, the SVG would step in and
    // the comparison below could still pass.
    QCOMPARE(QFile::exists(QStringLiteral(":/icons/drawn/%1-%2.argb").arg(icon).arg(size)), drawn);
    QImage expected(size, size, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    // The reference is rendered here straight from the SVG, without SvgIcon, in the same
    // premultiplied format that the shown picture is converted to.
    QSvgRenderer(svg).render(&painter);
    painter.end();
    const QImage shown = imageOf(svg, size);
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
}

// At ratio 1.5 a line one unit wide covers one and a half pixels, which could round to 1 on one
// side and 2 on another. All four sides must come out equally thick.
void TestAccess::outlineEvenAtRatio15() {
    clickRow(*m_form, 0);
    TShape* outer = shapeOf(*m_form, 1, 1);
    const QImage picture = renderAt(*outer, 1.5);
    const QColor black(Qt::black);
    // Counts black pixels from an edge inward and stops at the first other colour or at the
    // picture's border.
    const auto run = [&](QPoint from, QPoint step) {
        int width = 0;
        for (QPoint p = from; picture.rect().contains(p) && picture.pixelColor(p) == black;
             p += step)
            ++width;
        return width;
    };
    // The width serves for both directions, as the square's outline is as high as it is wide.
    const int middle = picture.width() / 2;
    const int last = picture.width() - 1;
    const int left = run({0, middle}, {1, 0});
    // Without this, four sides with no black at all would count as even.
    QVERIFY(left >= 1);
    QCOMPARE(run({last, middle}, {-1, 0}), left);
    QCOMPARE(run({middle, 0}, {0, 1}), left);
    QCOMPARE(run({middle, last}, {0, -1}), left);
}

QTEST_MAIN(TestAccess)
#include "tst_access.moc"
