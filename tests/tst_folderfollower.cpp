// What the folder's changes mean, without a window: real file-system events
// in a scratch folder, the follower's signals recorded.
#include "palette/paletteformat.h"
#include "shell/folderfollower.h"
#include "support/files.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace testsupport;

namespace {

constexpr int kFollow = 5000; // generous: only that it happens is checked

QByteArray red() {
    return paletteText({{1, "255"}, {2, "255"}});
}
QByteArray blue() {
    return paletteText({{1, "16711680"}, {2, "16711680"}});
}

bool samePalette(const Palette& a, const Palette& b) {
    return std::equal(a.begin(), a.end(), b.begin(),
                      [](const PaletteSlot& x, const PaletteSlot& y) {
                          return x.inUse == y.inUse && x.colour == y.colour;
                      });
}

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Writes the bytes through one descriptor in two parts, with a pause.
void writeInTwo(const QByteArray& file, const QByteArray& text, int flags, int gap, int keepOpen) {
    const qsizetype half = text.indexOf("FarbeGes2");
    const int fd = ::open(file.constData(), O_WRONLY | O_CLOEXEC | flags, 0644);
    [[maybe_unused]] auto n = ::write(fd, text.constData(), half);
    pause(gap);
    n = ::write(fd, text.constData() + half, text.size() - half);
    pause(keepOpen);
    ::close(fd);
}

} // namespace

class TestFolderFollower : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void namesComeTogether();
    void manyNamesReadTheFolder();
    void shownFileComplete_data();
    void shownFileComplete();
    void replacedFolderWatchedAnew();
    void goneBeforeTheWatch();
    void folderComesBack_data();
    void folderComesBack();

private:
    QByteArray path(const QByteArray& name) const { return m_dir->bytePath(name); }
    void follow() { follow(bytes(m_dir->path())); }
    void follow(const QByteArray& folder);
    void read(const QByteArray& folder);

    std::unique_ptr<ScratchDir> m_dir;
    std::unique_ptr<FolderFollower> m_follower;
    std::unique_ptr<QSignalSpy> m_readAll;
    std::unique_ptr<QSignalSpy> m_names;
};

void TestFolderFollower::init() {
    m_dir = std::make_unique<ScratchDir>();
    QVERIFY(m_dir->isValid());
    writeFileBytes(path("a.qvp"), red());
    m_follower = std::make_unique<FolderFollower>();
    m_readAll = std::make_unique<QSignalSpy>(m_follower.get(), &FolderFollower::ReadFolderAgain);
    m_names = std::make_unique<QSignalSpy>(m_follower.get(), &FolderFollower::NamesChanged);
}

void TestFolderFollower::cleanup() {
    m_names.reset();
    m_readAll.reset();
    m_follower.reset();
}

// As the window reads the folder: about to, then read.
void TestFolderFollower::read(const QByteArray& folder) {
    m_follower->Listing(folder);
    m_follower->Listed(folder, FolderStateOf(folder));
    m_follower->Listed(folder, FolderStateOf(folder));
}

// Listed and watched; a folder just made may have changed within its
// stamp's granularity of the listing, so the watch's arrival reads it once.
void TestFolderFollower::follow(const QByteArray& folder) {
    read(folder);
    m_follower->AllowWatching();
    QTRY_COMPARE_WITH_TIMEOUT(m_readAll->count(), 1, kFollow);
    read(folder); // as the window's reading does
    m_readAll->clear();
}

void TestFolderFollower::namesComeTogether() {
    follow();
    for (const char* name : {"e.qvp", "c.qvp", "d.QVP", "notiz.odt", "Herbst.ase"})
        writeFileBytes(path(name), red());
    QTRY_VERIFY_WITH_TIMEOUT(!m_names->isEmpty(), kFollow);
    QTest::qWait(FolderFollower::kInterval + 50); // any late part of the burst
    QSet<QByteArray> seen;
    for (const QList<QVariant>& call : *m_names)
        for (const QByteArray& name : call.at(0).value<QList<QByteArray>>())
            seen.insert(name);
    QCOMPARE(seen, (QSet<QByteArray>{"c.qvp", "d.QVP", "e.qvp", "Herbst.ase"}));
    QCOMPARE(m_names->count(), 1); // one update for the burst
    QCOMPARE(m_readAll->count(), 0);
}

void TestFolderFollower::manyNamesReadTheFolder() {
    follow();
    for (int i = 0; i <= FolderFollower::kOneByOne; ++i)
        writeFileBytes(path("p" + QByteArray::number(1000 + i) + ".qvp"), red());
    QTRY_VERIFY_WITH_TIMEOUT(m_readAll->count() >= 1, kFollow);
    for (const QList<QVariant>& call : *m_names)
        QVERIFY(call.at(0).value<QList<QByteArray>>().size() <= FolderFollower::kOneByOne);
}

void TestFolderFollower::shownFileComplete_data() {
    QTest::addColumn<QString>("save");
    // clang-format off
    QTest::newRow("in place")                     << "inplace";
    QTest::newRow("in two writes")                << "two";
    QTest::newRow("in two writes, kept open")     << "open";
    QTest::newRow("renamed over")                 << "rename";
    QTest::newRow("renamed to a backup, written") << "backup";
    QTest::newRow("deleted, then renamed in")     << "swap";
    // clang-format on
}

// However an editor saves, the shown file is told changed only when it can
// be read whole: every read at the signal finds the new palette complete.
void TestFolderFollower::shownFileComplete() {
    QFETCH(QString, save);
    follow();
    const QByteArray file = path("a.qvp");
    m_follower->SetShownName("a.qvp");
    QList<bool> complete;
    connect(m_follower.get(), &FolderFollower::ShownFileChanged, this,
            [&] { complete << samePalette(ReadPalette(file), ReadPalette(path("blue"))); });
    writeFileBytes(path("blue"), blue());
    std::thread editor([&] {
        if (save == "inplace") {
            writeFileBytes(file, blue());
        } else if (save == "two") {
            writeInTwo(file, blue(), O_TRUNC, 100, 0);
        } else if (save == "open") {
            writeInTwo(file, blue(), O_TRUNC, 100, 2 * FolderFollower::kQuiet);
        } else if (save == "rename") {
            writeFileBytes(path("a.tmp"), blue());
            ::rename(path("a.tmp").constData(), file.constData());
        } else if (save == "backup") {
            ::rename(file.constData(), path("a.bak").constData());
            writeFileBytes(file, blue());
        } else if (save == "swap") {
            writeFileBytes(path("a.tmp"), blue());
            ::unlink(file.constData());
            ::rename(path("a.tmp").constData(), file.constData());
        }
    });
    QTRY_VERIFY_WITH_TIMEOUT(!complete.isEmpty(), kFollow);
    editor.join();
    QTest::qWait(FolderFollower::kQuiet + 50); // what the last events bring
    QVERIFY2(!complete.contains(false), qPrintable(QString::number(complete.indexOf(false))));
}

// mv Farben Farben.alt; mkdir Farben: what comes into the new folder is seen.
void TestFolderFollower::replacedFolderWatchedAnew() {
    follow();
    const QByteArray folder = bytes(m_dir->path());
    QVERIFY(::rename(folder.constData(), (folder + ".alt").constData()) == 0);
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_readAll->count() >= 1, kFollow);
    read(folder);
    QTRY_VERIFY_WITH_TIMEOUT(m_readAll->count() >= 2, kFollow); // the new watch is there
    writeFileBytes(path("neu.qvp"), red());
    QTRY_COMPARE_WITH_TIMEOUT(m_names->count(), 1, kFollow);
    QCOMPARE(m_names->at(0).at(0).value<QList<QByteArray>>(), QList<QByteArray>{"neu.qvp"});
    QVERIFY(QDir(QFile::decodeName(folder + ".alt")).removeRecursively());
}

// Gone between its reading and its watch: read again, once.
void TestFolderFollower::goneBeforeTheWatch() {
    read(bytes(m_dir->path()));
    QVERIFY(m_dir->remove());
    m_follower->AllowWatching();
    QTRY_COMPARE_WITH_TIMEOUT(m_readAll->count(), 1, kFollow);
    read(bytes(m_dir->path())); // reads nothing there
    QTest::qWait(FolderFollower::kInterval + 50);
    QCOMPARE(m_readAll->count(), 1);
    QVERIFY(QDir().mkpath(m_dir->path())); // for cleanup
}

void TestFolderFollower::folderComesBack_data() {
    QTest::addColumn<QString>("how");
    // clang-format off
    QTest::newRow("moved away and made again")   << "made";
    QTest::newRow("moved away and moved back")   << "back";
    QTest::newRow("deleted and made again")      << "deleted";
    QTest::newRow("its parent replaced meanwhile") << "parent";
    QTest::newRow("no watch to be had (looked at now and then)") << "polled";
    // clang-format on
}

// The listed folder goes for a while and comes back: it is read when it is
// there again, and followed from then on.
void TestFolderFollower::folderComesBack() {
    QFETCH(QString, how);
    const QByteArray parent = path("Eltern");
    const QByteArray folder = parent + "/Farben";
    QVERIFY(QDir().mkpath(QFile::decodeName(folder)));
    writeFileBytes(folder + "/a.qvp", red());
    follow(folder);
    MissingFolderWatch::RefuseForTesting(how == "polled");
    if (how == "deleted" || how == "parent")
        QVERIFY(QDir(QFile::decodeName(folder)).removeRecursively());
    else
        QVERIFY(::rename(folder.constData(), (folder + ".alt").constData()) == 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_readAll->count(), 1, kFollow);
    read(folder); // nothing there
    QVERIFY(m_follower->AwaitingFolder());
    QTest::qWait(FolderFollower::kInterval + 50);
    QCOMPARE(m_readAll->count(), 1); // nothing comes while it is missing
    if (how == "parent")             // the folder waited in goes, another comes in its place
        QVERIFY(::rename(parent.constData(), (parent + ".alt").constData()) == 0);
    if (how == "back") {
        QVERIFY(::rename((folder + ".alt").constData(), folder.constData()) == 0);
    } else {
        QVERIFY(QDir().mkpath(QFile::decodeName(folder)));
        writeFileBytes(folder + "/b.qvp", blue());
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_readAll->count(), 2, kFollow);
    MissingFolderWatch::RefuseForTesting(false);
    read(folder);
    QVERIFY(!m_follower->AwaitingFolder());
    QTRY_VERIFY_WITH_TIMEOUT(m_follower->Watching(), kFollow);
    QTRY_VERIFY_WITH_TIMEOUT(m_readAll->count() >= 3, kFollow); // the watch is there
    writeFileBytes(folder + "/neu.qvp", red());
    QTRY_COMPARE_WITH_TIMEOUT(m_names->count(), 1, kFollow);
    QCOMPARE(m_names->at(0).at(0).value<QList<QByteArray>>(), QList<QByteArray>{"neu.qvp"});
}

QTEST_MAIN(TestFolderFollower)
#include "tst_folderfollower.moc"
