// The list and the preview follow the folder as it changes on disk: real
// file-system events in a temporary folder, bounded waits for their effect.
#include "platform/folderwatch.h"
#include "support/window.h"

#include <QScrollBar>
#include <QTest>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace testsupport;

namespace {

// Generous: the speed itself is the benchmark's; this only sees it happen.
constexpr int kFollow = 5000;

QByteArray red() {
    return paletteText({{1, "255"}, {2, "255"}});
}
QByteArray blue() {
    return paletteText({{1, "16711680"}, {2, "16711680"}});
}

// A watch that the system refuses, for a scope.
struct RefusedWatchScope {
    RefusedWatchScope() { FolderWatch::RefuseForTesting(true); }
    ~RefusedWatchScope() { FolderWatch::RefuseForTesting(false); }
};

// What the grid shows of slots 1 and 2: "red", "blue" or "covered" when
// both show the same, otherwise both, as "blue+covered".
QString picture(TForm1& form) {
    QStringList seen;
    for (int slot = 1; slot <= 2; ++slot) {
        if (covered(form, slot))
            seen << "covered";
        else if (ToQColor(shapeOf(form, 4, slot)->brushColor()) == QColor(255, 0, 0))
            seen << "red";
        else if (ToQColor(shapeOf(form, 4, slot)->brushColor()) == QColor(0, 0, 255))
            seen << "blue";
        else
            seen << "other";
    }
    return seen[0] == seen[1] ? seen[0] : seen.join('+');
}

} // namespace

class TestFollow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listFollowsFolder_data();
    void listFollowsFolder();
    void relistKeepsScrollPosition();
    void folderListedAtStartFollows_data();
    void folderListedAtStartFollows();
    void previewFollowsPalette_data();
    void previewFollowsPalette();
    void selectionFollowsShownName();
    void secondClickReadsAgain();
    void secondClickAfterCancelledChooser();
    void refusedWatchAndF5();
    void folderFates_data();
    void folderFates();
    void burstKeepsWindowAnswering();

private:
    QByteArray path(const QByteArray& name) const { return m_dir->bytePath(name); }
    void openOnFolder();

    std::unique_ptr<ScratchDir> m_dir;
    std::unique_ptr<TForm1> m_form;
};

void TestFollow::init() {
    removeSettings();
    m_dir = std::make_unique<ScratchDir>();
    QVERIFY(m_dir->isValid());
    writeFileBytes(path("a.qvp"), red());
    writeFileBytes(path("b.qvp"), blue());
    writeFileBytes(path("z.qvp"), red());
}

void TestFollow::cleanup() {
    m_form.reset();
    removeSettings();
}

void TestFollow::openOnFolder() {
    m_form = openForm();
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    clickRow(*m_form, 0);
    QCOMPARE(PalettenDatei, QByteArray("a.qvp"));
}

void TestFollow::listFollowsFolder_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("listed");
    // clang-format off
    QTest::newRow("palette added")               << "add"     << QStringList{"a.qvp", "b.qvp", "c.qvp", "z.qvp"};
    QTest::newRow("palette removed")             << "remove"  << QStringList{"a.qvp", "z.qvp"};
    QTest::newRow("palette renamed")             << "rename"  << QStringList{"a.qvp", "d.qvp", "z.qvp"};
    QTest::newRow("renamed to a non-palette")    << "txt"     << QStringList{"a.qvp", "z.qvp"};
    QTest::newRow("added in upper case")         << "upper"   << QStringList{"a.qvp", "b.qvp", "E.QVP", "z.qvp"};
    QTest::newRow("folder x.qvp, then a palette") << "folder" << QStringList{"a.qvp", "b.qvp", "c.qvp", "z.qvp"};
    QTest::newRow("Latin-1 named palette")       << "latin1"  << QStringList{"a.qvp", "b.qvp", "z.qvp", QFile::decodeName("\xE4.qvp")};
    // clang-format on
}

void TestFollow::listFollowsFolder() {
    QFETCH(QString, change);
    QFETCH(QStringList, listed);
    openOnFolder();
    if (change == "add")
        writeFileBytes(path("c.qvp"), red());
    else if (change == "remove")
        QVERIFY(::unlink(path("b.qvp").constData()) == 0);
    else if (change == "rename")
        QVERIFY(::rename(path("b.qvp").constData(), path("d.qvp").constData()) == 0);
    else if (change == "txt")
        QVERIFY(::rename(path("b.qvp").constData(), path("b.txt").constData()) == 0);
    else if (change == "upper")
        writeFileBytes(path("E.QVP"), red());
    else if (change == "latin1")
        writeFileBytes(path("\xE4.qvp"), red());
    else if (change == "folder") {
        // The folder is no entry; the palette after it shows that the
        // folder's own event has been taken in.
        QVERIFY(::mkdir(path("x.qvp").constData(), 0755) == 0);
        writeFileBytes(path("c.qvp"), red());
    }
    QTRY_COMPARE_WITH_TIMEOUT(entries(*m_form), listed, kFollow);
    QCOMPARE(m_form->StatusBar1->PanelText(0), QStringLiteral("  %1 Einträge").arg(listed.size()));
    // The selection stays, and a re-list is no click.
    QCOMPARE(m_form->ListBox1->Items().name(m_form->ListBox1->ItemIndex()), QByteArray("a.qvp"));
    QCOMPARE(m_form->StatusBar1->PanelText(1), QStringLiteral("  a.qvp"));
    QCOMPARE(PalettenDatei, QByteArray("a.qvp"));
}

void TestFollow::folderListedAtStartFollows_data() {
    QTest::addColumn<bool>("beforeFirstPicture"); // the change comes before the window shows
    QTest::addColumn<bool>("sameStamp"); // the folder's stamp as at the listing (coarse stamps)
    QTest::newRow("change before the first picture") << true << false;
    QTest::newRow("change after the first picture") << false << false;
    QTest::newRow("change within the stamp's granularity") << true << true;
}

// A folder listed at start is watched once the first picture is on the
// screen; what changed before that is not lost.
void TestFollow::folderListedAtStartFollows() {
    QFETCH(bool, beforeFirstPicture);
    QFETCH(bool, sameStamp);
    writeFileBytes(SettingsPath(), "[Data]\r\nVerzeichnis=" + bytes(m_dir->path()) + "\r\n");
    // Listed with the folder's stamp in the past, so that the change below
    // differs from it whatever the clock's granularity; or at this second,
    // as a file system of one- or two-second stamps keeps it over a change.
    const time_t stamp = sameStamp ? ::time(nullptr) : 170000000;
    const utimbuf old{stamp, stamp};
    QVERIFY(::utime(bytes(m_dir->path()).constData(), &old) == 0);
    InitApplication();
    m_form = std::make_unique<TForm1>();
    QCOMPARE(entries(*m_form), (QStringList{"a.qvp", "b.qvp", "z.qvp"}));
    if (beforeFirstPicture)
        QVERIFY(::unlink(path("b.qvp").constData()) == 0);
    if (sameStamp)
        QVERIFY(::utime(bytes(m_dir->path()).constData(), &old) == 0);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    if (!beforeFirstPicture)
        QVERIFY(::unlink(path("b.qvp").constData()) == 0);
    QTRY_COMPARE_WITH_TIMEOUT(entries(*m_form), (QStringList{"a.qvp", "z.qvp"}), kFollow);
    writeFileBytes(path("c.qvp"), red()); // and it goes on following
    QTRY_COMPARE_WITH_TIMEOUT(entries(*m_form), (QStringList{"a.qvp", "c.qvp", "z.qvp"}), kFollow);
}

void TestFollow::relistKeepsScrollPosition() {
    for (int i = 0; i < 300; ++i)
        writeFileBytes(path("p" + QByteArray::number(1000 + i) + ".qvp"), red());
    openOnFolder();
    m_form->ListBox1->setFocus();
    QTest::keyClick(m_form->ListBox1, Qt::Key_End); // selects the last, scrolled to the end
    const QByteArray selected = PalettenDatei;
    QScrollBar* bar = m_form->ListBox1->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    QVERIFY(scrolled > 0);
    writeFileBytes(path("p9999.qvp"), red());
    QTRY_COMPARE_WITH_TIMEOUT(m_form->ListBox1->Count(), 304, kFollow);
    QCOMPARE(bar->value(), scrolled);
    QCOMPARE(m_form->ListBox1->Items().name(m_form->ListBox1->ItemIndex()), selected);
}

void TestFollow::previewFollowsPalette_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("rewritten in place")              << "inplace"  << "blue";
    QTest::newRow("replaced by a rename")            << "rename"   << "blue";
    QTest::newRow("deleted")                         << "delete"   << "covered";
    QTest::newRow("deleted and created again")       << "recreate" << "blue";
    QTest::newRow("truncated, then written in two steps") << "steps" << "blue";
    QTest::newRow("renamed to a backup, then written")    << "backup" << "blue";
    QTest::newRow("deleted, then renamed into place")     << "swap"   << "blue";
    // clang-format on
}

// A writer's pause between two steps of a save, well within the quiet time
// that the window waits for, also on a machine busy with other tests.
constexpr std::chrono::milliseconds kWriterPause{40};

void TestFollow::previewFollowsPalette() {
    QFETCH(QString, change);
    QFETCH(QString, shown);
    openOnFolder();
    QCOMPARE(picture(*m_form), QStringLiteral("red"));

    // Every picture shown while the file changes: never old and new slots together.
    QStringList pictures;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, [&] {
        if (pictures.isEmpty() || pictures.back() != picture(*m_form))
            pictures << picture(*m_form);
    });
    watcher.start(1);

    std::thread writer([&] {
        const QByteArray file = path("a.qvp");
        if (change == "inplace") {
            const int fd = ::open(file.constData(), O_WRONLY | O_TRUNC);
            [[maybe_unused]] auto n = ::write(fd, blue().constData(), blue().size());
            ::close(fd);
        } else if (change == "rename") {
            writeFileBytes(path(".a.qvp.tmp"), blue());
            ::rename(path(".a.qvp.tmp").constData(), file.constData());
        } else if (change == "delete") {
            ::unlink(file.constData());
        } else if (change == "recreate") {
            ::unlink(file.constData());
            std::this_thread::sleep_for(kWriterPause);
            writeFileBytes(file, blue());
        } else if (change == "steps") {
            const QByteArray text = blue();
            const qsizetype half = text.indexOf("FarbeGes2");
            const int fd = ::open(file.constData(), O_WRONLY | O_TRUNC);
            [[maybe_unused]] auto n = ::write(fd, text.constData(), half);
            std::this_thread::sleep_for(kWriterPause);
            n = ::write(fd, text.constData() + half, text.size() - half);
            ::close(fd);
        } else if (change == "backup") {
            ::rename(file.constData(), path("a.qvp.bak").constData());
            writeFileBytes(file, blue());
        } else if (change == "swap") {
            // As Wine's ReplaceFile does: the old file goes, the new one is
            // renamed into its place.
            writeFileBytes(path("a.tmp"), blue());
            ::unlink(file.constData());
            ::rename(path("a.tmp").constData(), file.constData());
        }
    });
    QTRY_COMPARE_WITH_TIMEOUT(picture(*m_form), shown, kFollow);
    writer.join();
    QTest::qWait(100); // the last events of the change, taken in
    QCOMPARE(picture(*m_form), shown);
    // Never old and new slots together, and never a file half written or
    // gone for a moment while its complete version follows.
    for (const QString& seen : pictures) {
        const QStringList both = seen.split('+');
        QVERIFY2(!(both.contains("red") && both.contains("blue")) && !both.contains("other"),
                 qPrintable(pictures.join(',')));
        QVERIFY2(change == "delete" || !both.contains("covered"), qPrintable(pictures.join(',')));
    }
    // The list marks the shown palette by its name, whichever way it was saved.
    QTRY_VERIFY_WITH_TIMEOUT(entries(*m_form).contains("a.qvp") == (change != "delete"), kFollow);
    const int row = m_form->ListBox1->ItemIndex();
    QCOMPARE(row >= 0 ? m_form->ListBox1->Items().name(row) : QByteArray(),
             change == "delete" ? QByteArray() : QByteArray("a.qvp"));
    QCOMPARE(PalettenDatei, QByteArray("a.qvp"));
    QCOMPARE(m_form->StatusBar1->PanelText(1), QStringLiteral("  a.qvp"));
}

// A save whose steps lie apart (the old file gone for a while, then the new
// one moved in): the list marks no other entry meanwhile, and marks the
// palette again when it is back.
void TestFollow::selectionFollowsShownName() {
    openOnFolder();
    const auto selected = [this] {
        const int row = m_form->ListBox1->ItemIndex();
        return row >= 0 ? m_form->ListBox1->Items().name(row) : QByteArray();
    };
    QVERIFY(::unlink(path("a.qvp").constData()) == 0);
    QTRY_COMPARE_WITH_TIMEOUT(entries(*m_form), (QStringList{"b.qvp", "z.qvp"}), kFollow);
    QCOMPARE(selected(), QByteArray());
    writeFileBytes(path("a.tmp"), blue());
    QVERIFY(::rename(path("a.tmp").constData(), path("a.qvp").constData()) == 0);
    QTRY_COMPARE_WITH_TIMEOUT(entries(*m_form), (QStringList{"a.qvp", "b.qvp", "z.qvp"}), kFollow);
    QTRY_COMPARE_WITH_TIMEOUT(picture(*m_form), QStringLiteral("blue"), kFollow);
    QCOMPARE(selected(), QByteArray("a.qvp"));
    QCOMPARE(PalettenDatei, QByteArray("a.qvp"));
}

void TestFollow::secondClickReadsAgain() {
    const RefusedWatchScope refused; // only the click can tell
    openOnFolder();
    QCOMPARE(picture(*m_form), QStringLiteral("red"));
    writeFileBytes(path("a.qvp"), blue());
    QTest::qWait(100);
    QCOMPARE(picture(*m_form), QStringLiteral("red")); // nothing follows without a watch
    clickRow(*m_form, 0);
    QCOMPARE(picture(*m_form), QStringLiteral("blue"));
}

void TestFollow::secondClickAfterCancelledChooser() {
    openOnFolder();
    onModal<QDialog>([](QDialog* dialog) { dialog->reject(); });
    QTest::mouseClick(m_form->ToolButton1, Qt::LeftButton);
    QVERIFY(allCovered(*m_form));
    // Covered by the chooser, the grid does not come back by itself...
    writeFileBytes(path("a.qvp"), blue());
    QTest::qWait(300);
    QVERIFY(allCovered(*m_form));
    // ...but by a click on the entry still selected.
    clickRow(*m_form, 0);
    QCOMPARE(picture(*m_form), QStringLiteral("blue"));
}

void TestFollow::refusedWatchAndF5() {
    const RefusedWatchScope refused;
    openOnFolder();
    auto box = answerNextBox();
    writeFileBytes(path("c.qvp"), red());
    QTest::qWait(300);
    QCOMPARE(m_form->ListBox1->Count(), 3); // nobody told the viewer
    m_form->ListBox1->setFocus();
    QTest::keyClick(m_form->ListBox1, Qt::Key_F5);
    QCOMPARE(entries(*m_form), (QStringList{"a.qvp", "b.qvp", "c.qvp", "z.qvp"}));
    QCOMPARE(m_form->StatusBar1->PanelText(0), QStringLiteral("  4 Einträge"));
    QCOMPARE(m_form->ListBox1->Items().name(m_form->ListBox1->ItemIndex()), QByteArray("a.qvp"));
    QCOMPARE(box->text, QString());
}

void TestFollow::folderFates_data() {
    QTest::addColumn<QString>("fate");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<bool>("gridCovered");
    // clang-format off
    QTest::newRow("deleted")             << "deleted"    << QStringList{}                          << true;
    QTest::newRow("replaced by a rename") << "replaced"  << QStringList{"c.qvp", "d.qvp"}          << true;
    QTest::newRow("unreadable")          << "unreadable" << QStringList{"a.qvp", "b.qvp", "z.qvp"} << false;
    // clang-format on
}

// What becomes of the listed folder: gone, it lists nothing; replaced by
// another under its name, the list follows the new one; there but
// unreadable, the list and the grid stay as they are.
void TestFollow::folderFates() {
    QFETCH(QString, fate);
    QFETCH(QStringList, listed);
    QFETCH(bool, gridCovered);
    openOnFolder();
    auto box = answerNextBox();
    const QByteArray folder = bytes(m_dir->path());
    const QByteArray moved = folder + ".alt";
    if (fate == "deleted") {
        QVERIFY(m_dir->remove());
    } else if (fate == "replaced") {
        QVERIFY(::rename(folder.constData(), moved.constData()) == 0);
        QVERIFY(::mkdir(folder.constData(), 0755) == 0);
        QTRY_COMPARE_WITH_TIMEOUT(entries(*m_form), QStringList(), kFollow);
        writeFileBytes(path("c.qvp"), red()); // in the new folder
        QTRY_COMPARE_WITH_TIMEOUT(entries(*m_form), QStringList{"c.qvp"}, kFollow);
        writeFileBytes(path("d.qvp"), red());
    }
    if (fate == "unreadable") {
        const ModeScope mode(m_dir->path(), 0);
        QVERIFY(mode.valid());
        const UnprivilegedFiles unprivileged; // root reads any folder
        QTest::keyClick(m_form->ListBox1, Qt::Key_F5);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(entries(*m_form), listed, kFollow);
        QTest::keyClick(m_form->ListBox1, Qt::Key_F5); // and F5 agrees
    }
    QCOMPARE(entries(*m_form), listed);
    QCOMPARE(m_form->StatusBar1->PanelText(0), QStringLiteral("  %1 Einträge").arg(listed.size()));
    QCOMPARE(allCovered(*m_form), gridCovered);
    QCOMPARE(box->text, QString());
    if (fate == "replaced")
        QVERIFY(QDir(QFile::decodeName(moved)).removeRecursively());
    if (fate == "deleted")
        QVERIFY(QDir().mkpath(m_dir->path())); // for cleanup
}

// 10,000 palettes appear within about a second (an archive unpacked): the
// window takes keys all the while, and lists them all in the end. How long
// it pauses is the benchmark's figure, measured from outside.
void TestFollow::burstKeepsWindowAnswering() {
    openOnFolder();
    m_form->ListBox1->setFocus();
    std::atomic<bool> done = false;
    std::thread burst([&] {
        for (int i = 0; i < 10000; ++i) {
            const QByteArray name = path("burst" + QByteArray::number(10000 + i) + ".qvp");
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            ::close(fd);
        }
        done = true;
    });
    int keys = 0;
    while (!done) {
        bool ran = false;
        QTimer::singleShot(0, m_form.get(), [&] {
            QTest::keyClick(m_form->ListBox1, keys++ % 2 == 0 ? Qt::Key_Down : Qt::Key_Up);
            ran = true;
        });
        while (!ran)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    burst.join();
    QTRY_COMPARE_WITH_TIMEOUT(m_form->ListBox1->Count(), 10003, kFollow);
    QVERIFY(keys > 0);
    QCOMPARE(m_form->StatusBar1->PanelText(0), QStringLiteral("  10003 Einträge"));
}

QTEST_MAIN(TestFollow)
#include "tst_follow.moc"
