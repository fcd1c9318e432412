// The collection beyond the main window's folder: the walk through its
// subfolders (links, loops, dot folders, bounds), further folders, what
// follows changes on disk, the watch limit, how rows name and show their
// places, and the further folders kept in the settings file.
#include "collection/collection.h"
#include "collection/collectionnames.h"
#include "platform/inifile.h"
#include "platform/treewatch.h"
#include "settings/collectionsettings.h"
#include "support/files.h"

#include <QSignalSpy>
#include <QTest>

#include <cstdio>

using namespace testsupport;

namespace {

constexpr int kLater = 5000; // generous: only that it comes is checked

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

QStringList namesOf(const Collection& collection) {
    QStringList names;
    const NameList list = collection.Names();
    for (std::size_t i = 0; i < list.size(); ++i)
        names << QString::fromUtf8(list.at(i).toByteArray());
    return sorted(names);
}

// Refuses watches past a number, as a system out of them; restored after.
struct WatchLimit {
    explicit WatchLimit(int watches) { TreeWatch::LimitForTesting(watches); }
    ~WatchLimit() { TreeWatch::LimitForTesting(-1); }
    WatchLimit(const WatchLimit&) = delete;
    WatchLimit& operator=(const WatchLimit&) = delete;
};

// The pool's readers look at files as an unprivileged user, for a scope.
struct ReadersUnprivileged {
    ReadersUnprivileged() {
        ReadPoolPolicy::SetGateForTesting([] { UnprivilegedFiles::become(65534, 65534); });
    }
    ~ReadersUnprivileged() {
        ReadPoolPolicy::SetGateForTesting(
            [] { UnprivilegedFiles::become(::geteuid(), ::getegid()); });
    }
    ReadersUnprivileged(const ReadersUnprivileged&) = delete;
    ReadersUnprivileged& operator=(const ReadersUnprivileged&) = delete;
};

} // namespace

class TestCollection : public QObject {
    Q_OBJECT
private slots:
    void init();
    void eachPaletteOnce();
    void bounds_data();
    void bounds();
    void subfoldersSwitched();
    void followsChanges();
    void furtherFolders();
    void hungSubfolderHoldsUpNoOther();
    void unreadableFolderNamed();
    void watchLimitSaid();
    void places_data();
    void places();
    void locations();
    void foldersKept();

private:
    QByteArray path(const QByteArray& name) const { return m_dir->bytePath(name); }
    QString text(const QByteArray& name) const { return QString::fromUtf8(path(name)); }
    void make(const QByteArray& folder) const {
        QVERIFY(::mkdir(path(folder).constData(), 0755) == 0);
    }
    void palette(const QByteArray& name) const {
        writeFileBytes(path(name), "GIMP Palette\nName: x\n255 0 0\tRot\n");
    }
    static void settle(const Collection& collection) {
        const Deadline deadline("the collection settles", std::chrono::seconds(60));
        QTRY_VERIFY_WITH_TIMEOUT(collection.Settled(), 30000);
    }

    std::unique_ptr<ScratchDir> m_dir;
};

void TestCollection::init() {
    m_dir = std::make_unique<ScratchDir>();
    QVERIFY(m_dir->isValid());
}

// Depth 3, a link back up, two links to one folder, a dot folder and files
// that are no palettes: each palette once, by its path; the main folder's
// own files are the main window's.
void TestCollection::eachPaletteOnce() {
    palette("eigen.gpl");
    make("A");
    palette("A/b.gpl");
    make("A/B");
    writeFileBytes(path("A/B/c.qvp"), "[Farbschema]\n");
    make("A/B/C");
    palette("A/B/C/d.gpl");
    writeFileBytes(path("A/B/C/liesmich.md"), "no palette");
    QVERIFY(::symlink("../../..", path("A/B/C/hoch").constData()) == 0);
    QVERIFY(::symlink("A/B", path("eins").constData()) == 0);
    QVERIFY(::symlink("A/B", path("zwei").constData()) == 0);
    make(".versteckt");
    palette(".versteckt/e.gpl");
    palette("A/.f.gpl"); // a hidden file is a palette as the main list's are

    Collection collection;
    collection.SetFolders(path(""), PlainFolder(path("")));
    settle(collection);
    const QStringList names = namesOf(collection);
    // Each of A/B's palettes once, wherever it was reached first.
    QCOMPARE(names.filter(QStringLiteral("/c.qvp")).size(), 1);
    QCOMPARE(names.size(), 4);
    QVERIFY(names.contains(text("A/b.gpl")));
    QVERIFY(names.contains(text("A/.f.gpl")));
    QVERIFY(names.filter(QStringLiteral("/d.gpl")).size() == 1);
    QVERIFY(!collection.DepthReached());
    QVERIFY(!collection.CountReached());
    QVERIFY(collection.Unreadable().isEmpty());
}

void TestCollection::bounds_data() {
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("names");
    QTest::addColumn<bool>("depthReached");
    QTest::addColumn<bool>("countReached");
    QTest::newRow("within both") << 3 << 10 << 3 << false << false;
    QTest::newRow("depth") << 2 << 10 << 2 << true << false;
    QTest::newRow("files") << 3 << 2 << 2 << false << true;
}

// The walk stops below its depth and past its number of files, and says so.
void TestCollection::bounds() {
    QFETCH(int, depth);
    QFETCH(int, files);
    make("1");
    palette("1/a.gpl");
    make("1/2");
    palette("1/2/b.gpl");
    make("1/2/3");
    palette("1/2/3/c.gpl");
    Collection collection({depth, std::size_t(files)}, nullptr);
    collection.SetFolders(path(""), path(""));
    settle(collection);
    QTEST(int(namesOf(collection).size()), "names");
    QTEST(collection.DepthReached(), "depthReached");
    QTEST(collection.CountReached(), "countReached");
}

// Off, the first folder's own files only (the main window's); a further
// folder's own files stay. On again, the subfolders come back.
void TestCollection::subfoldersSwitched() {
    make("haupt");
    make("haupt/unter");
    palette("haupt/unter/a.gpl");
    make("weiter");
    palette("weiter/b.gpl");
    make("weiter/tief");
    palette("weiter/tief/c.gpl");
    Collection collection;
    collection.SetFolders(path("haupt"), path("haupt"));
    collection.SetFurtherFolders({path("weiter")});
    settle(collection);
    QCOMPARE(namesOf(collection),
             sorted({text("haupt/unter/a.gpl"), text("weiter/b.gpl"), text("weiter/tief/c.gpl")}));
    QSignalSpy updated(&collection, &Collection::Updated);
    collection.SetSubfolders(false);
    QCOMPARE(namesOf(collection), QStringList{text("weiter/b.gpl")});
    QCOMPARE(updated.size(), 1);
    QCOMPARE(sorted(QStringList{QString::fromUtf8(updated[0][0].value<QList<QByteArray>>()[0]),
                                QString::fromUtf8(updated[0][0].value<QList<QByteArray>>()[1])}),
             sorted({text("haupt/unter/a.gpl"), text("weiter/tief/c.gpl")}));
    QVERIFY(!collection.Holds(path("haupt/unter")));
    collection.SetSubfolders(true);
    settle(collection);
    QTRY_COMPARE_WITH_TIMEOUT(namesOf(collection).size(), 3, kLater);
    QVERIFY(collection.Holds(path("haupt/unter")));
}

// A subfolder made later with a palette in it, a palette rewritten there,
// a subfolder renamed and one removed: the names follow, each change told.
void TestCollection::followsChanges() {
    make("alt");
    palette("alt/a.gpl");
    Collection collection;
    QSignalSpy changed(&collection, &Collection::FilesChanged);
    collection.SetFolders(path(""), path(""));
    settle(collection);
    QCOMPARE(namesOf(collection), QStringList{text("alt/a.gpl")});

    make("neu");
    make("neu/tiefer");
    palette("neu/tiefer/b.gpl");
    QTRY_VERIFY_WITH_TIMEOUT(namesOf(collection).contains(text("neu/tiefer/b.gpl")), kLater);

    palette("alt/a.gpl"); // written again
    QTRY_VERIFY_WITH_TIMEOUT(!changed.isEmpty(), kLater);
    QCOMPARE(changed.last()[0].value<QList<QByteArray>>(), QList<QByteArray>{path("alt/a.gpl")});

    QVERIFY(::rename(path("neu").constData(), path("umbenannt").constData()) == 0);
    QTRY_COMPARE_WITH_TIMEOUT(namesOf(collection),
                              sorted({text("alt/a.gpl"), text("umbenannt/tiefer/b.gpl")}), kLater);
    QVERIFY(::unlink(path("alt/a.gpl").constData()) == 0);
    QVERIFY(::rmdir(path("alt").constData()) == 0);
    QTRY_COMPARE_WITH_TIMEOUT(namesOf(collection), QStringList{text("umbenannt/tiefer/b.gpl")},
                              kLater);
    // The main folder's own files are not the collection's to tell.
    palette("eigen.gpl");
    make("danach");
    palette("danach/c.gpl");
    QTRY_VERIFY_WITH_TIMEOUT(namesOf(collection).contains(text("danach/c.gpl")), kLater);
    QVERIFY(!namesOf(collection).contains(text("eigen.gpl")));
}

// A further folder's files are named by their paths; one that is missing
// is marked and comes when it does; one removed takes its names along.
void TestCollection::furtherFolders() {
    make("haupt");
    make("dort");
    palette("dort/a.gpl");
    Collection collection;
    collection.SetFolders(path("haupt"), path("haupt"));
    collection.SetFurtherFolders({path("dort"), path("fehlt/noch")});
    settle(collection);
    QCOMPARE(namesOf(collection), QStringList{text("dort/a.gpl")});
    QTRY_VERIFY_WITH_TIMEOUT(collection.IsMissing(path("fehlt/noch")), kLater);
    QVERIFY(!collection.IsMissing(path("dort")));
    QVERIFY(collection.Unreadable().isEmpty()); // missing is said apart

    make("fehlt");
    make("fehlt/noch");
    palette("fehlt/noch/b.gpl");
    QTRY_COMPARE_WITH_TIMEOUT(namesOf(collection),
                              sorted({text("dort/a.gpl"), text("fehlt/noch/b.gpl")}), kLater);
    QVERIFY(!collection.IsMissing(path("fehlt/noch")));

    collection.SetFurtherFolders({path("fehlt/noch")});
    QCOMPARE(namesOf(collection), QStringList{text("fehlt/noch/b.gpl")});
    // The main folder named as a further one too: its files stay the main window's.
    collection.SetFurtherFolders({path("haupt")});
    palette("haupt/c.gpl");
    settle(collection);
    QVERIFY(namesOf(collection).isEmpty());
}

// A subfolder whose listing hangs (a share's server stops answering for
// it) holds up no other folder, also when it would be listed along with
// them; once it answers, its palettes come too.
void TestCollection::hungSubfolderHoldsUpNoOther() {
    make("haengt");
    palette("haengt/a.gpl");
    make("geht");
    palette("geht/b.gpl");
    make("geht/tiefer");
    palette("geht/tiefer/c.gpl");
    const Gate gate;
    const QByteArray held = path("haengt");
    struct Restore {
        ~Restore() { Collection::SetListingGateForTesting({}); }
    } restore;
    Collection::SetListingGateForTesting([gate, held](const QByteArray& folder) {
        if (folder == held)
            gate.Wait();
    });
    Collection collection;
    collection.SetFolders(path(""), path(""));
    QTRY_COMPARE_WITH_TIMEOUT(namesOf(collection),
                              sorted({text("geht/b.gpl"), text("geht/tiefer/c.gpl")}), kLater);
    QVERIFY(gate.Waiting() > 0);
    QVERIFY(!collection.Settled());
    gate.Open();
    QTRY_COMPARE_WITH_TIMEOUT(namesOf(collection).size(), 3, kLater);
    settle(collection);
}

// A folder that cannot be read is named, and lists nothing.
void TestCollection::unreadableFolderNamed() {
    make("zu");
    palette("zu/a.gpl");
    make("offen");
    palette("offen/b.gpl");
    QVERIFY(::chmod(path("zu").constData(), 0) == 0);
    QVERIFY(::chmod(path("").constData(), 0755) == 0);
    Collection collection;
    {
        // Root reads anything: the readers look as an unprivileged user.
        const UnprivilegedFiles unprivileged;
        const ReadersUnprivileged readers;
        collection.SetFolders(path(""), path(""));
        settle(collection);
    }
    ::chmod(path("zu").constData(), 0755);
    QCOMPARE(namesOf(collection), QStringList{text("offen/b.gpl")});
    QCOMPARE(collection.Unreadable(), QList<QByteArray>{path("zu")});
}

// Past the system's limit of watches the collection says so; listed again
// once watches are to be had, it follows again.
void TestCollection::watchLimitSaid() {
    make("a");
    make("b");
    make("c");
    Collection collection;
    QSignalSpy state(&collection, &Collection::StateChanged);
    {
        const WatchLimit limit(2);
        collection.SetFolders(path(""), path(""));
        settle(collection);
    }
    QVERIFY(collection.WatchLimitReached());
    collection.ListAgain();
    QVERIFY(!collection.WatchLimitReached());
    settle(collection);
    QTRY_VERIFY_WITH_TIMEOUT(!collection.WatchLimitReached(), kLater);
    // Every folder watched now: a palette in each is seen.
    for (const QByteArray folder : {"a", "b", "c"})
        palette(folder + "/p.gpl");
    QTRY_COMPARE_WITH_TIMEOUT(namesOf(collection).size(), 3, kLater);
}

void TestCollection::places_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("shown");
    // clang-format off
    QTest::newRow("main folder's own")  << QByteArray("db16.gpl")                        << QByteArray("db16.gpl");
    QTest::newRow("in a subfolder")     << QByteArray("/s/Haupt/DawnBringer/db16.gpl")   << QByteArray("DawnBringer/db16.gpl");
    QTest::newRow("further folder")     << QByteArray("/s/Zweiter Ort/Dort.gpl")         << QByteArray("Zweiter Ort/Dort.gpl");
    QTest::newRow("further, deeper")    << QByteArray("/s/Zweiter Ort/x/y.gpl")          << QByteArray("Zweiter Ort/x/y.gpl");
    QTest::newRow("further within first") << QByteArray("/s/Haupt/Innen/z.gpl")         << QByteArray("Innen/z.gpl");
    QTest::newRow("a prefix is no folder") << QByteArray("/s/Hauptsache/q.gpl")          << QByteArray("/s/Hauptsache/q.gpl");
    QTest::newRow("Latin-1 bytes")      << QByteArray("/s/Haupt/gr\xFCn/a.gpl")          << QByteArray("gr\xFCn/a.gpl");
    // clang-format on
}

// A row shows its place from the folder of the collection that holds it.
void TestCollection::places() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, shown);
    const CollectionPlaces places{"/s/Haupt/Sub", {"/s/Haupt", "/s/Zweiter Ort", "/s/Haupt/Innen"}};
    const QByteArray inMain = ShownPlace("db16.gpl", places);
    QCOMPARE(inMain, QByteArray("Sub/db16.gpl"));
    const CollectionPlaces atFirst{"/s/Haupt", places.roots};
    QCOMPARE(ShownPlace(name, atFirst), shown);
}

// Favourites and export proposals go by the folder that holds the file.
void TestCollection::locations() {
    const FileLocation own = LocationInCollection("/s/Haupt/", "a.qvp");
    QCOMPARE(own.folder, QByteArray("/s/Haupt/")); // as the main window gives it
    QCOMPARE(own.file, QByteArray("a.qvp"));
    const FileLocation deeper = LocationInCollection("/s/Haupt", "/s/Haupt/Sub/b.qvp");
    QCOMPARE(deeper.folder, QByteArray("/s/Haupt/Sub"));
    QCOMPARE(deeper.file, QByteArray("b.qvp"));
    QCOMPARE(PathInCollection("/s/Haupt", "a.qvp"), QByteArray("/s/Haupt/a.qvp"));
    QCOMPARE(PathInCollection("/s/Haupt", "/t/b.gpl"), QByteArray("/t/b.gpl"));
}

// Further folders in [Sammlung], each path's bytes as they are; a list
// that shrank reads as it is now; the main folder's section stays
// byte for byte.
void TestCollection::foldersKept() {
    const QByteArray settings = path("tintaroviewer.ini");
    const QByteArray data = "[Data]\r\nVerzeichnis=/s/gr\xFCn;=[x]\r\nQVP=/usr/bin/editor\r\n";
    writeFileBytes(settings, data);
    const std::vector<QByteArray> folders{"/s/Zweiter Ort", "/s/gr\xFCn =;[", "/s/drei"};
    SaveCollectionFolders(settings, folders);
    QCOMPARE(ReadCollectionFolders(settings), folders);
    QVERIFY(readFile(QString::fromUtf8(settings)).startsWith(data));
    SaveCollectionFolders(settings, {"/s/drei"});
    QCOMPARE(ReadCollectionFolders(settings), std::vector<QByteArray>{"/s/drei"});
    QCOMPARE(TIniFile(settings).ReadString("Data", "Verzeichnis", {}),
             QByteArray("/s/gr\xFCn;=[x]"));
    QVERIFY(readFile(QString::fromUtf8(settings)).startsWith(data));
    QVERIFY(ReadCollectionFolders(path("keine.ini")).empty());
}

QTEST_GUILESS_MAIN(TestCollection)
#include "tst_collection.moc"
