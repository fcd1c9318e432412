/*
 * Checks the viewer's main window from outside: its fixed layout, texts, help panel, ways of
 * closing, error box and the exact pixels of its colour grid. Every test works on a form of its
 * own, got from openForm, except helpPanelMadeOnFirstNeed, which builds one that has not been
 * shown. Picture tests recolour or hide single shapes, grab the form and compare pixels with
 * positions worked out from the shapes' geometry. The grid's shapes and the help panel's content
 * are created only when something first needs them, so a test that looks at the state before that
 * must do so ahead of any look-up. The settings file outlives a form, so it is removed around each
 * test.
 */
#include "platform/exception.h"
#include "support/window.h"
#include "widgets/application.h"

#include <QAccessible>
#include <QScrollBar>
#include <QTest>

using namespace testsupport;

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around every data row, not just around every function, so
    // each row of exitPaths also starts without a settings file. Removing it on both sides covers
    // leftovers from an aborted run and leaves nothing behind.
    void init() { removeSettings(); }
    void cleanup() { removeSettings(); }

    void windowAtFirstStart();
    void firstPictureWithoutShapesIsTheSame();
    void helpPanelMadeOnFirstNeed_data();
    void helpPanelMadeOnFirstNeed();
    void componentGeometry_data();
    void componentGeometry();
    void toolbar_data();
    void toolbar();
    void statusBar();
    void helpText();
    void helpPanel();
    void exitPaths_data();
    void exitPaths();
    void errorBox_data();
    void errorBox();

    void gridShapes();
    void gridAtStartShowsBackgroundOnly();
    void uncoveredSlotPicture();
    void coverExtent();
    void controlsLieOverShapes();
    void tabLeavesHelpText();
};

void TestMainWindow::windowAtFirstStart() {
    auto form = openForm();
    QCOMPARE(Form1, form.get());
    QCOMPARE(form->objectName(), QStringLiteral("Form1"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Brelvoria Tintaro Studio Viewer Version 1.0.3"));
    // Size, minimum and maximum are all equal, which is what keeps the window from being resized.
    // The pixel positions used by the grid tests depend on this.
    QCOMPARE(form->size(), QSize(564, 404));
    QCOMPARE(form->minimumSize(), QSize(564, 404));
    QCOMPARE(form->maximumSize(), QSize(564, 404));
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(form->palette().color(QPalette::Window), background());
    QVERIFY(!form->Panel1->isVisible());
    QCOMPARE(form->ListBox1->Count(), 0);
    // An index of -1 means that nothing is selected, the only possible state for an empty list.
    QCOMPARE(form->ListBox1->ItemIndex(), -1);
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Tintaro Studio Viewer"));
}

void TestMainWindow::componentGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    // clang-format off
    QTest::newRow("ToolBar1") << "ToolBar1" << "Form1" << QRect(0, 0, 564, 33);
    QTest::newRow("ListBox1") << "ListBox1" << "Form1" << QRect(10, 50, 201, 317);
    QTest::newRow("StatusBar1") << "StatusBar1" << "Form1" << QRect(0, 382, 564, 22);
    // The panel spans x 10 to 551 and y 50 to 371, so it lies across both the list and the grid.
    // The helpPanel test picks its probe points from these numbers.
    QTest::newRow("Panel1") << "Panel1" << "Form1" << QRect(10, 50, 542, 322);
    QTest::newRow("Memo1") << "Memo1" << "Panel1" << QRect(0, 0, 542, 286);
    QTest::newRow("Button1") << "Button1" << "Panel1" << QRect(235, 295, 62, 24);
    // clang-format on
}

void TestMainWindow::componentGeometry() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    auto form = openForm();
    // The cast gives null both for an unknown name and for a component that is not a widget, so
    // the check below ends the row before anything is dereferenced.
    auto* widget = qobject_cast<QWidget*>(form->FindComponent(name));
    QVERIFY(widget != nullptr);
    // Geometry is relative to the parent, so the numbers mean something only together with it:
    // Button1 at (235, 295) in Panel1 sits at (245, 345) in the window.
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), geometry);
}

void TestMainWindow::toolbar_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("hint");
    // clang-format off
    QTest::newRow("ToolButton1") << "ToolButton1" << 0 << 31 << QStringLiteral("Verzeichnis öffnen");
    QTest::newRow("ToolButton5") << "ToolButton5" << 31 << 8 << QString();
    QTest::newRow("ToolButton2") << "ToolButton2" << 39 << 31 << QStringLiteral("In Brelvoria Tintaro Studio öffnen");
    QTest::newRow("ToolButton6") << "ToolButton6" << 70 << 8 << QString();
    QTest::newRow("ToolButton3") << "ToolButton3" << 78 << 31 << QStringLiteral("Hilfe");
    QTest::newRow("ToolButton7") << "ToolButton7" << 109 << 8 << QString();
    QTest::newRow("ToolButton4") << "ToolButton4" << 117 << 31 << QStringLiteral("Programm beenden");
    // clang-format on
}

void TestMainWindow::toolbar() {
    QFETCH(QString, name);
    QFETCH(int, left);
    QFETCH(int, width);
    QFETCH(QString, hint);
    auto form = openForm();
    auto* button = qobject_cast<TToolButton*>(form->FindComponent(name));
    QVERIFY(button != nullptr);
    QCOMPARE(button->parentWidget(), form->ToolBar1);
    QCOMPARE(button->geometry(), QRect(left, 0, width, 30));
    QCOMPARE(button->toolTip(), hint);
    QVERIFY(button->isEnabled());
    QVERIFY(button->text().isEmpty());
    // An empty hint marks a separator in the table, so the hint column also decides whether the
    // icon checks below apply.
    QCOMPARE(button->Separator(), hint.isEmpty());
    if (!button->Separator()) {
        QCOMPARE(button->iconSize(), QSize(24, 24));
        const QImage image = button->icon().pixmap(24, 24).toImage();
        QCOMPARE(image.size(), QSize(24, 24));
        // The bottom left corner must be see-through while the centre must not, so an icon that
        // lost its transparency fails as well as one that is blank.
        QCOMPARE(image.pixelColor(0, 23).alpha(), 0); // a transparent background
        QVERIFY(image.pixelColor(12, 12).alpha() > 0);
    }
}

void TestMainWindow::statusBar() {
    auto form = openForm();
    QCOMPARE(form->StatusBar1->PanelCount(), 2);
    QCOMPARE(form->StatusBar1->PanelText(0), QStringLiteral("  0 Einträge"));
    QCOMPARE(form->StatusBar1->PanelText(1), QStringLiteral("  Bitte Verzeichnis wählen..."));
    QCOMPARE(form->StatusBar1->PanelRect(0), QRect(0, 0, 110, 22));
    // The second panel takes what the first leaves of the window's width: 564 - 110 = 454.
    QCOMPARE(form->StatusBar1->PanelRect(1), QRect(110, 0, 454, 22));
}

void TestMainWindow::helpText() {
    auto form = openForm();
    const QStringList lines = form->Memo1->Lines();
    QCOMPARE(lines.size(), 22);
    QCOMPARE(lines[0], QStringLiteral("Onlinehilfe zum Brelvoria Tintaro Studio Viewer V 1.0.3"));
    QCOMPARE(lines[3],
             QStringLiteral("Das Programm Brelvoria Tintaro Studio Viewer dient als Aufsatz "
                            "für Brelvoria Tintaro Studio. Es "));
    QCOMPARE(lines[7],
             QStringLiteral("Wählen Sie über den \"Verzeichnis öffnen\"-Button das Verzeichnis, "
                            "in dem die Farbwelten abgelegt wurden. Im "));
    QCOMPARE(lines[11],
             QStringLiteral("Über den \"In Tintaro Studio öffnen\"-Button können Sie das "
                            "aktuelle Farbschema direkt in Brelvoria "));
    QCOMPARE(lines[13], QStringLiteral("Programm TintaroStudio.exe anzugeben."));
    // The indexes count from 0, but the failure message adds 1 and so names the line as an editor
    // would count it.
    for (int empty : {1, 2, 6, 10, 14, 15, 16, 18})
        QVERIFY2(lines[empty].isEmpty(), qPrintable(QString::number(empty + 1)));
    // These lines must end in exactly one space: one is required and two are refused. An editor
    // that strips trailing blanks from the help text would break this.
    for (int trailing : {3, 4, 7, 8, 11, 12, 19, 20})
        QVERIFY2(lines[trailing].endsWith(QLatin1Char(' ')) &&
                     !lines[trailing].endsWith(QStringLiteral("  ")),
                 qPrintable(QString::number(trailing + 1)));
    QVERIFY(lines[17].contains(QStringLiteral("Brelvoria")));
    QVERIFY(!lines[21].endsWith(QLatin1Char(' ')));
    QCOMPARE(form->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(form->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!form->Memo1->isReadOnly());
}

void TestMainWindow::helpPanel() {
    auto form = openForm();
    QTest::mouseClick(form->ToolButton3, Qt::LeftButton);
    QVERIFY(form->Panel1->isVisible());
    // A second click must leave the panel open; the button shows it and does not toggle it.
    QTest::mouseClick(form->ToolButton3, Qt::LeftButton);
    QVERIFY(form->Panel1->isVisible());

    // Typed text and the scroll position stay from one showing to the next.
    form->Memo1->moveCursor(QTextCursor::End);
    form->Memo1->insertPlainText(QStringLiteral("\nmeine Notiz"));
    QScrollBar* bar = form->Memo1->verticalScrollBar();
    bar->setValue(bar->maximum());
    // The value is kept for comparison after the panel is reopened. It must be above 0, or a panel
    // that scrolled back to the top would pass too.
    const int scrolled = bar->value();
    QVERIFY(scrolled > 0);

    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QVERIFY(!form->Panel1->isVisible());
    QTest::mouseClick(form->ToolButton3, Qt::LeftButton);
    QVERIFY(form->Panel1->isVisible());
    QVERIFY(form->Memo1->toPlainText().endsWith(QStringLiteral("meine Notiz")));
    QCOMPARE(bar->value(), scrolled);

    // The shown panel hides the list and the grid; toolbar and status bar stay.
    const auto onTop = [&](QPoint at, QWidget* owner) {
        // childAt returns the deepest widget at a point, which may be a part inside the owner, so
        // the owner's descendants count as well. At (20, 60) the point falls within Memo1, while
        // (545, 365) hits the bare panel beside the button.
        QWidget* top = form->childAt(at);
        return top == owner || owner->isAncestorOf(top);
    };
    QVERIFY(onTop({20, 60}, form->Panel1));   // over the list
    QVERIFY(onTop({545, 365}, form->Panel1)); // over the grid's last swatch
    QVERIFY(onTop({200, 15}, form->ToolBar1));
    QVERIFY(onTop({300, 390}, form->StatusBar1));
}

namespace {

// Counts the close events that reach the watched object. The filter returns false, so each event
// still goes on to the form and the close takes its normal course.
class CloseCounter : public QObject {
public:
    int closes = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close)
            ++closes;
        return false;
    }
};

} // namespace

void TestMainWindow::exitPaths_data() {
    QTest::addColumn<QString>("way");
    // clang-format off
    QTest::newRow("exit button") << "button";
    QTest::newRow("title bar") << "titlebar";
    QTest::newRow("window menu, Alt+F4") << "system";
    // clang-format on
}

void TestMainWindow::exitPaths() {
    QFETCH(QString, way);
    auto form = openForm();
    // A selection makes the close save; the saved file shows FormClose ran.
    PalettenDatei = "a.qvp";
    Verzeichnis = "/farben";
    // Declared after the form, so it is destroyed first, and Qt then drops the filter. Closing
    // events sent while the form is torn down cannot reach a dead counter.
    CloseCounter counter;
    form->installEventFilter(&counter);
    if (way == "button") {
        QTest::mouseClick(form->ToolButton4, Qt::LeftButton);
    } else if (way == "titlebar") {
        QCloseEvent close;
        // The event goes to the native window's handle and not to the form, so it takes the path a
        // title bar click takes. The counter sits on the form and sees only what is passed on to
        // it.
        QApplication::sendEvent(form->windowHandle(), &close);
    } else {
        form->windowHandle()->close();
    }
    // Polls through the event loop, since a close may be delivered later. Exactly one close event
    // is then expected, so a path that closes the form twice fails.
    QTRY_VERIFY(!form->isVisible());
    QCOMPARE(counter.closes, 1);
    QCOMPARE(readFile(QFile::decodeName(SettingsPath())),
             QByteArray("[Data]\r\nVerzeichnis=/farben\r\nQVP=\r\n"));
}

void TestMainWindow::errorBox_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("letter gets a full stop") << "Fehler" << "Fehler.";
    QTest::newRow("digit gets a full stop") << "Index 5" << "Index 5.";
    QTest::newRow("umlaut gets a full stop") << "Größe" << "Größe.";
    QTest::newRow("bracket does not") << "Listenindex (-1)" << "Listenindex (-1)";
    QTest::newRow("full stop does not") << "Ende." << "Ende.";
    // clang-format on
}

void TestMainWindow::errorBox() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    auto form = openForm();
    // Must come before Run, because the box appears while Run is still executing. The fields of
    // seen are read only after Run has returned.
    auto seen = answerNextBox();
    bool after = false;
    const bool ok = Application::Run([&] {
        throw Exception(message);
        after = true; // never reached: the error ends the handler
    });
    // Run catches the exception itself and reports it by returning false, so the error does not
    // leave the lambda's caller.
    QVERIFY(!ok);
    QVERIFY(!after);
    QCOMPARE(seen->text, shown);
    QCOMPARE(seen->title, QStringLiteral("Tintaro Studio Viewer"));
    QCOMPARE(seen->icon, QMessageBox::Critical);
    QCOMPARE(seen->buttons, QStringList{QStringLiteral("OK")});
    // The program goes on: the window still takes its clicks.
    QTest::mouseClick(form->ToolButton3, Qt::LeftButton);
    QVERIFY(form->Panel1->isVisible());
}

void TestMainWindow::gridShapes() {
    auto form = openForm();
    for (int layer = 1; layer <= 5; ++layer) {
        for (int slot = 1; slot <= 16; ++slot) {
            // Layer 1 is the framed outermost square, layers 2 to 4 lie inside it, and layer 5 is
            // the cover in the window's button colour that hides the rest.
            TShape* shape = shapeOf(*form, layer, slot);
            QVERIFY(shape != nullptr);
            QCOMPARE(shape->parentWidget(), form.get());
            QVERIFY(!shape->isHidden());
            QCOMPARE(shape->penStyle(),
                     layer == 1 ? TShape::PenStyle::Solid : TShape::PenStyle::Clear);
            QCOMPARE(shape->brushColor(), layer == 5 ? clBtnFace : clWhite);
        }
    }
    // Slots run row by row, four to a row, 80 pixels apart from (230, 50). Slot 7 is column 2, row
    // 1, so its corner is (390, 130). Layers 2, 3 and 4 are inset by 3, 5 and 7 pixels, which
    // gives (393, 133) for layer 2; the cover starts 2 pixels further out, so slot 16 has 470 - 2
    // = 468.
    QCOMPARE(shapeOf(*form, 1, 1)->geometry(), QRect(230, 50, 76, 76));
    QCOMPARE(shapeOf(*form, 1, 5)->geometry(), QRect(230, 130, 76, 76));
    QCOMPARE(shapeOf(*form, 1, 16)->geometry(), QRect(470, 290, 76, 76));
    QCOMPARE(shapeOf(*form, 2, 7)->geometry(), QRect(393, 133, 71, 71));
    QCOMPARE(shapeOf(*form, 3, 10)->geometry(), QRect(315, 215, 67, 67));
    QCOMPARE(shapeOf(*form, 4, 13)->geometry(), QRect(237, 297, 63, 63));
    QCOMPARE(shapeOf(*form, 5, 16)->geometry(), QRect(468, 288, 80, 80));
    // Names are found regardless of case, but must match in full: a slot beyond 16 or a trailing
    // character gives null.
    QCOMPARE(form->FindComponent("farbschema5_3"), form->FindComponent("Farbschema5_3"));
    QCOMPARE(form->FindComponent("FARBSCHEMA5_3")->objectName(), QStringLiteral("Farbschema5_3"));
    QCOMPARE(form->FindComponent("Farbschema5_17"), nullptr);
    QCOMPARE(form->FindComponent("Farbschema5_3x"), nullptr);
    QCOMPARE(form->FindComponent("listbox1"), form->ListBox1);
}

void TestMainWindow::gridAtStartShowsBackgroundOnly() {
    auto form = openForm();
    const QImage shot = grabForm(*form);
    // The covers of four slots at 80 pixels each make 320 pixels a side, from 228 to 547 and from
    // 48 to 367. No shape has been looked up here, so this is the picture before the shapes exist.
    for (int y = 48; y <= 367; ++y)
        for (int x = 228; x <= 547; ++x)
            QVERIFY2(shot.pixelColor(x, y) == background(),
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
}

void TestMainWindow::uncoveredSlotPicture() {
    auto form = openForm();
    const int slot = 6;
    // A TColor holds red in its lowest byte, so 0x0000C0 is a dark red and 0xC00000 a dark blue.
    // Four different colours make each ring tell its layer.
    const TColor a = 0x0000C0, b = 0x00C000, c = 0xC00000, d = 0x00C0C0;
    shapeOf(*form, 1, slot)->setBrushColor(a);
    shapeOf(*form, 2, slot)->setBrushColor(b);
    shapeOf(*form, 3, slot)->setBrushColor(c);
    shapeOf(*form, 4, slot)->setBrushColor(d);
    shapeOf(*form, 5, slot)->setVisible(false);
    const QImage shot = grabForm(*form);
    const QPoint o = slotCorner(slot);
    // Offsets from the slot's corner, with the colour expected there. A shape with a clear pen
    // paints one pixel less than its size: layer 2 starts at 3 and is 71 wide, so it fills 3 to
    // 72, layer 3 fills 5 to 70 and layer 4 fills 7 to 68. That is why the rings are equally wide
    // on both sides. Layer 1 has a pen, which draws the black edge at 0 and 75.
    const QList<QPair<int, TColor>> rings{
        {0, clBlack}, {1, a},  {2, a},  {3, b},  {4, b},  {5, c},  {6, c},  {7, d},       {37, d},
        {68, d},      {69, c}, {70, c}, {71, b}, {72, b}, {73, a}, {74, a}, {75, clBlack}};
    for (const auto& [offset, colour] : rings) {
        const QColor expected = ToQColor(colour);
        QCOMPARE(shot.pixelColor(o.x() + offset, o.y() + offset), expected); // the diagonal
        // Along the middle row and column the rings are met at the same offsets as on the
        // diagonal; from 7 to 68 it is all the innermost fill.
        QCOMPARE(shot.pixelColor(o.x() + offset, o.y() + 37),
                 offset <= 6 || offset >= 69 ? expected : ToQColor(d));
        QCOMPARE(shot.pixelColor(o.x() + 37, o.y() + offset),
                 offset <= 6 || offset >= 69 ? expected : ToQColor(d));
    }
    // The gap to the neighbours shows the background; the other slots stay covered.
    QCOMPARE(shot.pixelColor(o.x() - 1, o.y() + 37), background());
    QCOMPARE(shot.pixelColor(o.x() + 76, o.y() + 37), background());
    QCOMPARE(shot.pixelColor(slotCorner(7).x() + 37, slotCorner(7).y() + 37), background());
}

void TestMainWindow::coverExtent() {
    auto form = openForm();
    // Painted in a colour of its own, the cover of slot 1 shows its extent.
    shapeOf(*form, 5, 1)->setBrushColor(0x0000FF);
    const QImage shot = grabForm(*form);
    const QColor red(255, 0, 0);
    QCOMPARE(shot.pixelColor(228, 48), red);
    // The cover is 80 pixels wide from 228, but without a pen it paints only up to 306, and in the
    // same way down to 126. Column 307 and row 127 belong to its geometry and still show the
    // window.
    QCOMPARE(shot.pixelColor(306, 126), red);
    QCOMPARE(shot.pixelColor(307, 80), background());
    QCOMPARE(shot.pixelColor(80 + 228, 127), background());
    QCOMPARE(shot.pixelColor(227, 80), background());
}

void TestMainWindow::controlsLieOverShapes() {
    auto form = openForm();
    // Shapes reaching under the list and the status bar stay beneath them.
    TShape* probe = shapeOf(*form, 4, 1);
    probe->setBrushColor(0x0000FF);
    shapeOf(*form, 5, 1)->setVisible(false);
    // Stretched over the whole window, the shape would show wherever a control failed to lie above
    // it. The point at x 220 is the counter-check: the list ends at 210 and the grid begins at
    // 228, so red must be seen there.
    probe->setGeometry(0, 0, 564, 404);
    const QImage shot = grabForm(*form);
    const QColor red(255, 0, 0);
    QCOMPARE(shot.pixelColor(220, 200), red);  // the window between list and grid
    QVERIFY(shot.pixelColor(100, 200) != red); // the list
    QVERIFY(shot.pixelColor(300, 395) != red); // the status bar
    QTest::mouseClick(form->ToolButton3, Qt::LeftButton);
    QVERIFY(grabForm(*form).pixelColor(300, 200) != red); // the help panel
}

void TestMainWindow::tabLeavesHelpText() {
    auto form = openForm();
    QTest::mouseClick(form->ToolButton3, Qt::LeftButton);
    form->activateWindow();
    form->Memo1->setFocus();
    // Focus arrives only once the window is active, which may take a few rounds of the event loop,
    // so this waits instead of checking once.
    QTRY_VERIFY(form->Memo1->hasFocus());
    const QString text = form->Memo1->toPlainText();
    QTest::keyClick(form->Memo1, Qt::Key_Tab);
    // The help text can be edited, so a Tab key could end up in it as a character. It must move
    // the focus to the button and leave the text untouched.
    QCOMPARE(form->Memo1->toPlainText(), text);
    QVERIFY(form->Button1->hasFocus());
    QTest::keyClick(form->Button1, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(form->Memo1->hasFocus());
    QTest::keyClick(form->Memo1, Qt::Key_Tab);
    QTest::keyClick(form->Button1, Qt::Key_Return);
    QVERIFY(form->Panel1->isHidden());
    QCOMPARE(form->Memo1->toPlainText(), text);
    QTest::mouseClick(form->ToolButton3, Qt::LeftButton);
    form->Button1->setFocus();
    // Return and Space are handled separately by a button, so each gets its own run with the panel
    // opened anew.
    QTest::keyClick(form->Button1, Qt::Key_Space);
    QVERIFY(form->Panel1->isHidden());
}

// The grid's shapes come when first looked for; the window's picture before
// is the picture with all 16 slots covered.
void TestMainWindow::firstPictureWithoutShapesIsTheSame() {
    auto form = openForm();
    QVERIFY(form->findChildren<TShape*>().isEmpty()); // nothing has looked yet
    // Grabbed before the look-up below, which creates the shapes; the other way round, the test
    // would compare two pictures of the same state.
    const QImage before = grabForm(*form);
    QVERIFY(form->FindComponent(QStringLiteral("Farbschema5_16")) != nullptr);
    // Asking for one name creates the whole grid at once: 5 layers times 16 slots are 80 shapes.
    QCOMPARE(form->findChildren<TShape*>().size(), 80);
    QVERIFY(allCovered(*form));
    QCOMPARE(grabForm(*form), before);
}

// The ways anything first needs the help panel's content.
enum class HelpNeed { HelpButton, Shown, LookUp, Member, ScreenReader, FirstPicture };

void TestMainWindow::helpPanelMadeOnFirstNeed_data() {
    QTest::addColumn<HelpNeed>("need");
    // clang-format off
    QTest::newRow("help button")         << HelpNeed::HelpButton;
    QTest::newRow("panel shown")         << HelpNeed::Shown;
    QTest::newRow("look-up by name")     << HelpNeed::LookUp;
    QTest::newRow("component member")    << HelpNeed::Member;
    QTest::newRow("screen reader")       << HelpNeed::ScreenReader;
    QTest::newRow("first picture shown") << HelpNeed::FirstPicture;
    // clang-format on
}

void TestMainWindow::helpPanelMadeOnFirstNeed() {
    QFETCH(HelpNeed, need);
    InitApplication();
    // Built directly because a shown form fills the panel by itself sooner or later, as the row
    // for the first picture checks. That would hide whether the other needs work.
    TForm1 form; // not shown yet: nothing has needed the help panel
    QVERIFY(form.Panel1->findChildren<QWidget*>().isEmpty());
    const QImage before = grabForm(form);
    switch (need) {
    case HelpNeed::HelpButton:
        form.ToolButton3->click();
        // The form itself is not shown, so isVisible would be false here in any case; isVisibleTo
        // asks whether the panel would show if the form did.
        QVERIFY(form.Panel1->isVisibleTo(&form));
        break;
    case HelpNeed::Shown:
        form.Panel1->show();
        break;
    case HelpNeed::LookUp:
        QCOMPARE(form.FindComponent(QStringLiteral("button1"))->objectName(), "Button1");
        break;
    case HelpNeed::Member:
        QCOMPARE(form.Memo1->objectName(), QStringLiteral("Memo1"));
        break;
    case HelpNeed::ScreenReader:
        // The two children are Memo1 and Button1. A screen reader must find them even if the panel
        // was never opened.
        QCOMPARE(QAccessible::queryAccessibleInterface(form.Panel1)->childCount(), 2);
        break;
    case HelpNeed::FirstPicture:
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The content follows some time after the window is exposed, so this polls while events
        // are processed.
        QTRY_VERIFY(!form.Panel1->findChildren<QWidget*>().isEmpty());
        break;
    }
    // Made whole, in place, and working.
    QCOMPARE(form.Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly),
             (QList<QWidget*>{form.Memo1, form.Button1}));
    QCOMPARE(form.FindComponent(QStringLiteral("Memo1")), form.Memo1.get());
    QCOMPARE(form.Memo1->Lines().size(), 22);
    QCOMPARE(form.Memo1->accessibleName(), QStringLiteral("Hilfe"));
    QCOMPARE(form.Button1->text(), QStringLiteral("OK"));
    // The two rows left out have the panel showing by now, so their picture has to differ from the
    // first one.
    if (need != HelpNeed::HelpButton && need != HelpNeed::Shown)
        QCOMPARE(grabForm(form), before); // hidden, the panel changes no pixel
    form.Panel1->show();
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // isHidden reads the panel's own state, so it holds in the rows where the form was never
    // shown.
    QVERIFY(form.Panel1->isHidden());
}

// Supplies main with an application object and runs the private slots in the order declared; a
// slot ending in _data feeds rows to the test of the same name.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
