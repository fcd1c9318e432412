/*
 * Drives the program's window by mouse and keyboard and checks how it lists palette files, selects
 * them and lets the user choose their folder. A test sets the global Verzeichnis and calls
 * Verzeichnisladen, or opens the chooser through ToolButton1. Selecting a row puts the file's name
 * in the global PalettenDatei, shows it in the status bar and uncovers the slots the file fills.
 * The chooser is modal, so its handler is passed to onModal before the click that opens it. Folder
 * and file names are held as bytes, since they need not be valid UTF-8.
 */
#include "support/window.h"

#include <QDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace testsupport;

class TestListing : public QObject {
    Q_OBJECT
private slots:
    void init();
    // The form goes first: init then replaces the scratch folder, and no form is left that lists
    // the old one.
    void cleanup() { m_form.reset(); }

    void listsPaletteFiles();
    void counts_data();
    void counts();
    void chooserCancelKeepsAllButCovers();
    void chooserEmptiesMissingFolder();
    void chooserConfirmLists();
    void chooserConfirmsRoot();
    void chooserKeepsLatin1Folder();
    void chooserTakesTypedLatin1Folder_data();
    void chooserTakesTypedLatin1Folder();
    void selectByMouse();
    void selectByKeyboard();
    void typeAhead();
    void backspace();
    void oddNames();
    void paletteGoneBeforeSelection_data();
    void paletteGoneBeforeSelection();
    void hundredThousandEntries();
    void selectionCannotBeEmptied();
    void chooserShowsDeepFolder();
    void readingUnchangedFolderKeepsRows();

private:
    void makeFolder();
    QString pickInChooser(const QString& chooseFolder, bool confirm);
    std::unique_ptr<ScratchDir> m_dir;
    std::unique_ptr<TForm1> m_form;
};

void TestListing::init() {
    m_dir = std::make_unique<ScratchDir>();
    QVERIFY(m_dir->isValid());
    makeFolder();
    m_form = openForm();
}

void TestListing::makeFolder() {
    // Each palette fills a slot of its own (a.qvp 1, B.QVP 2, .hidden.qvp 3, old.qvp 4), so the
    // uncovered slot tells a test which file the preview has read. notes.txt and the folder
    // dir.qvp are there to be left out of the list.
    writeFile(m_dir->filePath("a.qvp"), paletteText({{1, "255"}}));
    writeFile(m_dir->filePath("B.QVP"), paletteText({{2, "65280"}}));
    writeFile(m_dir->filePath(".hidden.qvp"), paletteText({{3, "16711680"}}));
    writeFile(m_dir->filePath("notes.txt"), "");
    writeFile(m_dir->filePath("old.qvp"), paletteText({{4, "255"}}));
    const utimbuf old{170000000, 170000000}; // 1975
    QVERIFY(::utime(bytes(m_dir->filePath("old.qvp")).constData(), &old) == 0);
    QVERIFY(QDir(m_dir->path()).mkdir("dir.qvp"));
}

void TestListing::listsPaletteFiles() {
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    // The order ignores case: by bytes, B.QVP would stand before a.qvp. Row numbers in other tests
    // rest on this order, with a.qvp at 1 and old.qvp at 3.
    QCOMPARE(entries(*m_form), (QStringList{".hidden.qvp", "a.qvp", "B.QVP", "old.qvp"}));
    QCOMPARE(m_form->StatusBar1->PanelText(0), QStringLiteral("  4 Einträge"));
    QCOMPARE(m_form->StatusBar1->PanelText(1), QStringLiteral("  Bitte Farbschema wählen..."));
    QCOMPARE(m_form->ListBox1->ItemIndex(), -1);
    QVERIFY(PalettenDatei.isEmpty());
    QVERIFY(allCovered(*m_form)); // a listing starts no preview
}

void TestListing::counts_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("count");
    // clang-format off
    QTest::newRow("one palette") << "one" << "  1 Einträge";
    QTest::newRow("empty folder") << "empty" << "  0 Einträge";
    // The test does not create this folder, and it must look just like an empty one.
    QTest::newRow("missing folder") << "missing" << "  0 Einträge";
    // clang-format on
}

void TestListing::counts() {
    QFETCH(QString, folder);
    QFETCH(QString, count);
    QDir(m_dir->path()).mkdir("one");
    QDir(m_dir->path()).mkdir("empty");
    writeFile(m_dir->filePath("one/x.qvp"), "");
    Verzeichnis = bytes(m_dir->filePath(folder));
    m_form->Verzeichnisladen();
    QCOMPARE(m_form->StatusBar1->PanelText(0), count);
    QCOMPARE(m_form->StatusBar1->PanelText(1), QStringLiteral("  Bitte Farbschema wählen..."));
}

// Opens the chooser through the toolbar; records the folder it opens on and
// the text above its tree, then confirms chooseFolder or cancels.
QString TestListing::pickInChooser(const QString& chooseFolder, bool confirm) {
    // Shared, because the handler keeps its own copy of the pointer. The start text tells a dialog
    // that did not come from one that opened with no current row, which gives an empty string.
    auto opened = std::make_shared<QString>(QStringLiteral("<not opened>"));
    onModal<QDialog>([=](QDialog* dialog) {
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("tree"));
        auto* model = qobject_cast<QFileSystemModel*>(tree->model());
        *opened =
            tree->currentIndex().isValid() ? model->filePath(tree->currentIndex()) : QString();
        QCOMPARE(
            dialog->findChild<QLabel*>(QStringLiteral("caption"))->text(),
            QStringLiteral("Bitte wählen das Verzeichnis, in dem die Tintaro Studio-Farbschemata "
                           "abgelegt werden\r\n "));
        if (confirm) {
            // As the user finds it: in its parent's rows, once the model,
            // reading in a thread of its own, has listed them.
            const QModelIndex parent = model->index(QFileInfo(chooseFolder).path());
            tree->expand(parent);
            const QString name = QFileInfo(chooseFolder).fileName();
            QModelIndex found = model->index(chooseFolder);
            // Waits at most 250 times 20 ms, 5 seconds. Rows are compared by name, and the loop is
            // skipped when the model knows the folder already.
            for (int wait = 0; wait < 250 && !found.isValid(); ++wait) {
                QTest::qWait(20);
                for (int row = 0; row < model->rowCount(parent); ++row)
                    if (model->fileName(model->index(row, 0, parent)) == name)
                        found = model->index(row, 0, parent);
            }
            tree->setCurrentIndex(found);
            for (auto* button : dialog->findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("OK"))
                    button->click();
            if (dialog->isVisible())
                dialog->reject(); // not confirmed: the test fails below, but goes on
        } else {
            dialog->reject();
        }
    });
    // The handler has to be set before this click, since the code after it counts on the dialog
    // being closed when the click returns.
    QTest::mouseClick(m_form->ToolButton1, Qt::LeftButton);
    return *opened;
}

void TestListing::chooserCancelKeepsAllButCovers() {
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    clickRow(*m_form, 1);
    QVERIFY(!covered(*m_form, 1));
    QCOMPARE(pickInChooser(QString(), false), m_dir->path());
    QCOMPARE(Verzeichnis, bytes(m_dir->path()));
    QCOMPARE(m_form->ListBox1->ItemIndex(), 1);
    QCOMPARE(m_form->StatusBar1->PanelText(1), QStringLiteral("  a.qvp"));
    // Cancelling leaves folder, row and status text alone, but the preview is covered again: slot
    // 1 was uncovered before the chooser opened.
    QVERIFY(allCovered(*m_form));
}

void TestListing::chooserEmptiesMissingFolder() {
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    Verzeichnis = bytes(m_dir->filePath("gone"));
    // The stored folder does not exist, so the tree has no current row. Verzeichnis ends up empty
    // although the dialog is cancelled, unlike an existing folder, which a cancel keeps.
    QCOMPARE(pickInChooser(QString(), false), QString());
    QVERIFY(Verzeichnis.isEmpty());
    QCOMPARE(m_form->ListBox1->Count(), 4); // the earlier entries stay
}

void TestListing::chooserConfirmLists() {
    QDir(m_dir->path()).mkdir("andere");
    writeFile(m_dir->filePath("andere/z.qvp"), "");
    Verzeichnis = bytes(m_dir->path());
    PalettenDatei = "a.qvp";
    pickInChooser(m_dir->filePath("andere"), true);
    QCOMPARE(Verzeichnis, bytes(m_dir->filePath("andere")));
    QCOMPARE(entries(*m_form), QStringList{"z.qvp"});
    QCOMPARE(m_form->StatusBar1->PanelText(0), QStringLiteral("  1 Einträge"));
    QCOMPARE(PalettenDatei, QByteArray("a.qvp")); // kept until the next selection
}

void TestListing::chooserConfirmsRoot() {
    // For / the file name is empty and no row could match it; the index for the path itself has to
    // be valid from the start.
    pickInChooser(QStringLiteral("/"), true);
    QCOMPARE(Verzeichnis, QByteArray("/"));
}

void TestListing::chooserKeepsLatin1Folder() {
    // The byte E4 alone is not valid UTF-8. Passing the name through QString would change it, so
    // the folder is made, stored and compared as bytes.
    const QByteArray folder = m_dir->bytePath("Farben_\xE4");
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    writeFileBytes(folder + "/r.qvp", "");
    Verzeichnis = folder;
    m_form->Verzeichnisladen();
    QCOMPARE(m_form->ListBox1->Count(), 1);
    pickInChooser(QString(), false);
    QCOMPARE(Verzeichnis, folder); // exists, so it stays
    PalettenDatei = "r.qvp";
    m_form->close(); // the save keeps the bytes
    QCOMPARE(ReadSettings(SettingsPath()).verzeichnis, folder);
    // Closing the form wrote the settings file; left there, it could feed this folder to a later
    // test.
    removeSettings();
}

void TestListing::chooserTakesTypedLatin1Folder_data() {
    QTest::addColumn<QString>("typed"); // empty: confirmed as the chooser opened
    // The last character arrives as ä, in UTF-8 two bytes, though the folder's name holds the one
    // byte E4. No folder has the typed bytes, so the chooser must find the one that reads the
    // same.
    QTest::newRow("typed as it reads") << QString("/Farben_ä");
    QTest::newRow("typed as the dialog shows it")
        << QString("/Farben_") + QChar::ReplacementCharacter;
    QTest::newRow("the stored folder, confirmed") << QString();
}

void TestListing::chooserTakesTypedLatin1Folder() {
    QFETCH(QString, typed);
    const QByteArray folder = m_dir->bytePath("Farben_\xE4");
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    writeFileBytes(folder + "/r.qvp", "");
    // With text to type, the chooser opens on the parent, so that the result can only come from
    // the typed path. Without it, it opens on the folder itself and OK must keep the bytes.
    Verzeichnis = typed.isEmpty() ? folder : bytes(m_dir->path());
    onModal<QDialog>([&](QDialog* dialog) {
        auto* path = dialog->findChild<QLineEdit*>(QStringLiteral("path"));
        if (!typed.isEmpty()) {
            path->clear();
            // Typed key by key, as a keyboard gives each character.
            for (const QChar c : m_dir->path() + typed) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(path, &press);
            }
        }
        for (auto* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("OK"))
                button->click();
        if (dialog->isVisible())
            dialog->reject(); // not taken: the checks below fail
    });
    QTest::mouseClick(m_form->ToolButton1, Qt::LeftButton);
    QCOMPARE(Verzeichnis, folder);
    QCOMPARE(entries(*m_form), QStringList{"r.qvp"});
}

void TestListing::selectByMouse() {
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    clickRow(*m_form, 1);
    QCOMPARE(PalettenDatei, QByteArray("a.qvp"));
    QCOMPARE(m_form->StatusBar1->PanelText(1), QStringLiteral("  a.qvp"));
    QCOMPARE(m_form->StatusBar1->PanelText(0), QStringLiteral("  4 Einträge"));
    QVERIFY(!covered(*m_form, 1));
    QVERIFY(covered(*m_form, 2));
}

void TestListing::selectByKeyboard() {
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    m_form->ListBox1->setFocus();
    QTRY_VERIFY(m_form->ListBox1->hasFocus());
    QTest::keyClick(m_form->ListBox1, Qt::Key_Down);
    QCOMPARE(PalettenDatei, QByteArray(".hidden.qvp"));
    QVERIFY(!covered(*m_form, 3));
    QTest::keyClick(m_form->ListBox1, Qt::Key_Down);
    QCOMPARE(PalettenDatei, QByteArray("a.qvp"));
    QTest::keyClick(m_form->ListBox1, Qt::Key_End);
    QCOMPARE(PalettenDatei, QByteArray("old.qvp"));
    QTest::keyClick(m_form->ListBox1, Qt::Key_Home);
    QCOMPARE(PalettenDatei, QByteArray(".hidden.qvp"));
    // From the first of four rows, one page reaches past the end, so the selection stops on the
    // last.
    QTest::keyClick(m_form->ListBox1, Qt::Key_PageDown);
    QCOMPARE(PalettenDatei, QByteArray("old.qvp"));
    QCOMPARE(m_form->StatusBar1->PanelText(1), QStringLiteral("  old.qvp"));
    QVERIFY(!covered(*m_form, 4));
    // A new listing raises no selection event and leaves nothing selected.
    m_form->Verzeichnisladen();
    // No row is selected, yet PalettenDatei keeps the earlier name: listing changes the prompt and
    // not the chosen file.
    QCOMPARE(m_form->ListBox1->ItemIndex(), -1);
    QCOMPARE(PalettenDatei, QByteArray("old.qvp"));
    QCOMPARE(m_form->StatusBar1->PanelText(1), QStringLiteral("  Bitte Farbschema wählen..."));
}

void TestListing::typeAhead() {
    writeFile(m_dir->filePath("bb.qvp"), paletteText({{5, "255"}}));
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    m_form->ListBox1->setFocus();
    // Both letters have to count: b alone would stop at B.QVP, which stands before bb.qvp. Slot 5
    // belongs to bb.qvp alone.
    QTest::keyClicks(m_form->ListBox1, "bb");
    QCOMPARE(PalettenDatei, QByteArray("bb.qvp"));
    QVERIFY(!covered(*m_form, 5));
    // Waits until the search text has expired; otherwise O would be added to bb and find nothing.
    // The capital O then finds old.qvp, so case does not count.
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    QTest::keyClicks(m_form->ListBox1, "O");
    QCOMPARE(PalettenDatei, QByteArray("old.qvp"));
}

void TestListing::backspace() {
    // In an empty list: no selection, no error box, nothing changes.
    auto seen = answerNextBox();
    m_form->ListBox1->setFocus();
    QTest::keyClick(m_form->ListBox1, Qt::Key_Backspace);
    // Gives a box that comes late the time to appear; the recorded text stays empty as long as
    // none was answered.
    QTest::qWait(100);
    QCOMPARE(seen->text, QString());
    QVERIFY(PalettenDatei.isEmpty());
    QCOMPARE(m_form->StatusBar1->PanelText(1), QStringLiteral("  Bitte Verzeichnis wählen..."));

    // As the first key in a filled list: the first entry is selected.
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    QTest::keyClick(m_form->ListBox1, Qt::Key_Backspace);
    QCOMPARE(PalettenDatei, QByteArray(".hidden.qvp"));
    QVERIFY(!covered(*m_form, 3));
}

void TestListing::oddNames() {
    ScratchDir dir;
    // The names try an option-like start, invalid UTF-8, a line break and full length: 251 + 4 =
    // 255 bytes, the longest name common Linux file systems take.
    const QList<QByteArray> names{"-rf.qvp", "bad\xFF\xFEname.qvp", "line\nbreak.qvp",
                                  QByteArray(251, 'x') + ".qvp"};
    for (const QByteArray& name : names) {
        FILE* file = std::fopen(dir.bytePath(name).constData(), "wb");
        QVERIFY2(file != nullptr, name.constData());
        const QByteArray content = paletteText({{1, "255"}});
        QCOMPARE(std::fwrite(content.constData(), 1, content.size(), file),
                 std::size_t(content.size()));
        QCOMPARE(std::fclose(file), 0);
    }
    Verzeichnis = bytes(dir.path());
    m_form->Verzeichnisladen();
    QCOMPARE(m_form->ListBox1->Count(), 4);
    m_form->ListBox1->setFocus();
    QList<QByteArray> seen;
    for (int row = 0; row < 4; ++row) {
        QTest::keyClick(m_form->ListBox1, row == 0 ? Qt::Key_Home : Qt::Key_Down);
        seen << PalettenDatei;
        QVERIFY2(!covered(*m_form, 1),
                 PalettenDatei.constData()); // the file opened by its own bytes
        // Names with invalid bytes have no exact text, so the status bar is compared with what the
        // list shows for the row, while PalettenDatei carries the real bytes.
        QCOMPARE(m_form->StatusBar1->PanelText(1), "  " + m_form->ListBox1->Items().text(row));
        shapeOf(*m_form, 5, 1)->setVisible(true); // the next entry must uncover it again
    }
    std::sort(seen.begin(), seen.end());
    QList<QByteArray> expected = names;
    std::sort(expected.begin(), expected.end());
    QCOMPARE(seen, expected);
}

void TestListing::paletteGoneBeforeSelection_data() {
    QTest::addColumn<QString>("how");
    // clang-format off
    QTest::newRow("file deleted") << "deleted";
    QTest::newRow("file cannot be opened") << "unopenable";
    QTest::newRow("folder deleted") << "folder";
    // clang-format on
}

void TestListing::paletteGoneBeforeSelection() {
    QFETCH(QString, how);
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    m_form->ListBox1->setFocus();
    QTest::keyClick(m_form->ListBox1, Qt::Key_End); // old.qvp: slot 4
    QVERIFY(!covered(*m_form, 4));
    // Moves off old.qvp so that the next End is a new selection and has to read the file again.
    QTest::keyClick(m_form->ListBox1, Qt::Key_Home);
    if (how == "deleted")
        QVERIFY(QFile::remove(m_dir->filePath("old.qvp")));
    else if (how == "unopenable") // a link to itself: no open succeeds, root's neither
        QVERIFY(QFile::remove(m_dir->filePath("old.qvp")) &&
                ::symlink("old.qvp", bytes(m_dir->filePath("old.qvp")).constData()) == 0);
    else
        QVERIFY(QDir(m_dir->path()).removeRecursively());
    auto box = answerNextBox();
    QTest::keyClick(m_form->ListBox1, Qt::Key_End);
    // The selection itself goes through, with name and status text, although nothing can be read.
    // What shows the failure is the covered preview; no box may appear.
    QCOMPARE(PalettenDatei, QByteArray("old.qvp"));
    QCOMPARE(m_form->StatusBar1->PanelText(1), QStringLiteral("  old.qvp"));
    QVERIFY(allCovered(*m_form));
    QTest::qWait(50);
    QCOMPARE(box->text, QString());
}

void TestListing::hundredThousandEntries() {
    ScratchDir dir;
    for (int i = 0; i < 100000; ++i) {
        // Six digits with leading zeros make the order by name the order by number. Even numbers
        // get .qvp, so 50000 of the files count and 99998 is the last.
        const QByteArray name = bytes(dir.path()) + QByteArray("/p") +
                                QByteArray::number(i).rightJustified(6, '0') +
                                (i % 2 ? ".txt" : ".qvp");
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::close(fd), 0);
    }
    Verzeichnis = bytes(dir.path());
    m_form->Verzeichnisladen();
    QCOMPARE(m_form->StatusBar1->PanelText(0), QStringLiteral("  50000 Einträge"));
    m_form->ListBox1->setFocus();
    QTest::keyClick(m_form->ListBox1, Qt::Key_End);
    QCOMPARE(PalettenDatei, QByteArray("p099998.qvp"));
    QTest::keyClicks(m_form->ListBox1, "p05");
    QCOMPARE(PalettenDatei, QByteArray("p050000.qvp"));
}

void TestListing::selectionCannotBeEmptied() {
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    clickRow(*m_form, 1);
    // Ctrl+click on the selected row, and Ctrl+Space below, would switch it off in a list that
    // toggles. Here the row must stay; on another row Ctrl+click moves the selection.
    clickRow(*m_form, 1, Qt::ControlModifier);
    QCOMPARE(m_form->ListBox1->ItemIndex(), 1);
    QTest::keyClick(m_form->ListBox1, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(m_form->ListBox1->ItemIndex(), 1);
    clickRow(*m_form, 2, Qt::ControlModifier);
    QCOMPARE(m_form->ListBox1->ItemIndex(), 2);
    QCOMPARE(PalettenDatei, QByteArray("B.QVP"));
    QTest::keyClick(m_form->ListBox1, Qt::Key_Down);
    QCOMPARE(m_form->ListBox1->ItemIndex(), 3);
    m_form->Verzeichnisladen(); // the program's own listing still leaves none selected
    QCOMPARE(m_form->ListBox1->ItemIndex(), -1);
}

// A stored folder deep in a crowded tree is scrolled into view while the
// tree fills in and rows arrive before it, and the keyboard goes on from its
// row.
void TestListing::chooserShowsDeepFolder() {
    // Builds the crowd around the target. The path grows to a/b/c/d with 40 folders named 00 to 39
    // beside each level, then d gets e00 to e59, Farben and g00 to g59. By name, the numbered
    // folders and those with e stand above Farben, so their late arrival pushes its row down.
    QString deep = m_dir->path();
    for (const char* level : {"a", "b", "c", "d"}) {
        deep += QStringLiteral("/") + level;
        for (int sibling = 0; sibling < 40; ++sibling)
            QVERIFY(QDir().mkpath(deep + QStringLiteral("/../%1").arg(sibling, 2, 10, QChar('0'))));
    }
    for (int sibling = 0; sibling < 60; ++sibling)
        QVERIFY(QDir().mkpath(deep + QStringLiteral("/e%1").arg(sibling, 2, 10, QChar('0'))));
    deep += QStringLiteral("/Farben");
    QVERIFY(QDir().mkpath(deep));
    for (int sibling = 0; sibling < 60; ++sibling)
        QVERIFY(QDir().mkpath(deep + QStringLiteral("/../g%1").arg(sibling, 2, 10, QChar('0'))));
    Verzeichnis = bytes(deep);
    auto shown = std::make_shared<bool>(false);
    auto next = std::make_shared<QString>();
    onModal<QDialog>([=](QDialog* dialog) {
        // A failed QTRY_VERIFY returns from the handler early. The guard rejects the dialog on
        // that way out too; otherwise the click below would not come back.
        const auto close = qScopeGuard([dialog] { dialog->reject(); });
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("tree"));
        auto* model = qobject_cast<QFileSystemModel*>(tree->model());
        // Three things must hold at once: the row is current, for the keyboard; it is selected;
        // and its whole rectangle lies inside the viewport.
        const auto inView = [&] {
            const QModelIndex row = model->index(deep);
            return tree->currentIndex() == row && tree->selectionModel()->isSelected(row) &&
                   tree->viewport()->rect().contains(tree->visualRect(row));
        };
        QTRY_VERIFY_WITH_TIMEOUT(inView(), 10000);
        // Later loads must not leave it out of view: a load that lands at
        // the end of the wait may move the row for a few milliseconds,
        // until the dialog's follow-up of that load brings it back.
        QTest::qWait(300);
        QTRY_VERIFY_WITH_TIMEOUT(inView(), 2000);
        *shown = true;
        // Farben has no subfolders, so Down goes to the next folder beside it in d. Had the
        // current row been lost, the key would start from elsewhere, which the parent check below
        // can show.
        QTest::keyClick(tree, Qt::Key_Down);
        *next = model->filePath(tree->currentIndex());
    });
    QTest::mouseClick(m_form->ToolButton1, Qt::LeftButton);
    QVERIFY(*shown);
    QCOMPARE(QFileInfo(*next).absolutePath(), QFileInfo(deep).absolutePath());
    QVERIFY(*next != deep);
}

// Reading a folder again that did not change keeps its rows as they are
// (a screen reader holding one keeps a valid row).
void TestListing::readingUnchangedFolderKeepsRows() {
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    clickRow(*m_form, 1);
    QAbstractItemModel* model = m_form->ListBox1->model();
    // Both signals are watched, because either one can make a row held from outside invalid.
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    m_form->ListeAktualisieren();
    QCOMPARE(reset.count() + removed.count(), 0);
    QCOMPARE(m_form->ListBox1->ItemIndex(), 1);
    writeFile(m_dir->filePath("c.qvp"), paletteText({{1, "255"}}));
    m_form->ListeAktualisieren(); // a change still comes through
    QCOMPARE(entries(*m_form), (QStringList{".hidden.qvp", "a.qvp", "B.QVP", "c.qvp", "old.qvp"}));
}

QTEST_MAIN(TestListing)
#include "tst_listing.moc"
