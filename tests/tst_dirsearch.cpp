/*
 * Checks how palette files are found in a folder and how their names are kept in order. FindFiles
 * and FindFilesIfReadable return a NameList, which is compared with the expected names as bytes,
 * order included; NameList's sorting, inserting and removing are also tried without a folder, and
 * so is FolderOf. The tests that need files make their own ScratchDir, so they share no state and
 * may run in any order.
 */
#include "platform/dirsearch.h"
#include "platform/paths.h"
#include "support/files.h"

#include <QTest>

#include <sys/stat.h>
#include <utime.h>

using testsupport::bytes;
using testsupport::ScratchDir;
using testsupport::writeFile;

class TestDirSearch : public QObject {
    Q_OBJECT
private slots:
    void listsPaletteFilesInNameOrder();
    void severalEndings();
    void emptyAndMissingFolders();
    void namesAreBytes();
    void sortOrder();
    void specialFiles_data();
    void specialFiles();
    void oneNameAtATime_data();
    void oneNameAtATime();
    void folderOfPath_data();
    void folderOfPath();
};

// Hidden files and links to files are listed; folders and links to folders are not, even with the
// right ending. The name qvp lacks the dot, and x.qvp.bak ends in something else.
void TestDirSearch::listsPaletteFilesInNameOrder() {
    ScratchDir dir;
    QVERIFY(dir.isValid());
    // A sub-folder and an old file come first in name order: neither hides
    // the palettes after them.
    QVERIFY(QDir(dir.path()).mkdir("0dir.qvp"));
    writeFile(dir.filePath("1old.qvp"), "[Palette]\r\n");
    const utimbuf old{100000000, 100000000}; // 1973
    QVERIFY(::utime(bytes(dir.filePath("1old.qvp")).constData(), &old) == 0);
    writeFile(dir.filePath("b.QVP"), "");
    writeFile(dir.filePath("a.qvp"), "");
    writeFile(dir.filePath(".hidden.qvp"), "");
    writeFile(dir.filePath("C.Qvp"), "");
    writeFile(dir.filePath("notes.txt"), "");
    writeFile(dir.filePath("qvp"), "");
    writeFile(dir.filePath("x.qvp.bak"), "");
    QVERIFY(QFile::link(dir.filePath("a.qvp"), dir.filePath("link.qvp")));
    QVERIFY(QFile::link(dir.filePath("0dir.qvp"), dir.filePath("dirlink.qvp")));

    // Sorted without regard to case, so b.QVP stands before C.Qvp although a capital C is the
    // smaller byte. The dot and the digit come before the letters.
    const QList<QByteArray> expected{".hidden.qvp", "1old.qvp", "a.qvp",
                                     "b.QVP",       "C.Qvp",    "link.qvp"};
    QCOMPARE(FindFiles(bytes(dir.path()), ".qvp").toList(), expected);
    // A trailing slash on the folder must not change the result.
    QCOMPARE(FindFiles(bytes(dir.path() + "/"), ".qvp").toList(), expected);
}

// Several endings in one pass, each matched by the part after the name's
// last dot, in any case; an ending of two dots is matched whole.
void TestDirSearch::severalEndings() {
    ScratchDir dir;
    // Near misses among them: f.gz lacks the .tar part, gpl has no dot, h. has nothing after it.
    // The name .gpl consists of the ending alone and still matches.
    for (const char* name : {"a.GPL", "b.ase", "c.tar.gz", "d.gpl.bak", "e.aseX", "f.gz", "gpl",
                             ".gpl", "h.", "i.Tar.GZ", "j.sketchpalette"})
        writeFile(dir.filePath(name), "");
    const QByteArrayView endings[] = {".gpl", ".ase", ".tar.gz", ".sketchpalette"};
    const std::optional<NameList> found = FindFilesIfReadable(bytes(dir.path()), endings);
    // The list may only be used after this check; QVERIFY leaves the test when the optional is
    // empty.
    QVERIFY(found);
    QCOMPARE(found->toList(), (QList<QByteArray>{".gpl", "a.GPL", "b.ase", "c.tar.gz", "i.Tar.GZ",
                                                 "j.sketchpalette"}));
}

void TestDirSearch::emptyAndMissingFolders() {
    ScratchDir dir;
    QVERIFY(FindFiles(bytes(dir.path()), ".qvp").empty());
    // A missing folder gives an empty list, just as an empty one does.
    QVERIFY(FindFiles(bytes(dir.filePath("missing")), ".qvp").empty());
    writeFile(dir.filePath("file.qvp"), "");
    QVERIFY(FindFiles(bytes(dir.filePath("file.qvp")), ".qvp").empty()); // a file is no folder
}

void TestDirSearch::namesAreBytes() {
    ScratchDir dir;
    // The bytes FF and FE never occur in UTF-8. The file is therefore made with fopen from the raw
    // path, and its name has to come back byte for byte.
    const QByteArray odd = "bad\xFF\xFEname.qvp";
    const QByteArray path = dir.bytePath(odd);
    FILE* file = std::fopen(path.constData(), "w");
    QVERIFY(file != nullptr);
    std::fclose(file);
    QCOMPARE(FindFiles(bytes(dir.path()), ".qvp").toList(), QList<QByteArray>{odd});
}

void TestDirSearch::sortOrder() {
    NameList names;
    for (const char* name : {"b", "A", "abcdefghZ", "a", "ABCDEFGHa", "_x", "Ä.qvp", "abcdefgh"})
        names.append(name, std::strlen(name));
    names.sortNoCase();
    // The names sharing eight letters are ordered by length and then by the ninth, a before Z. The
    // underscore, 5F, comes after the letters, which holds when they are compared as capitals (41
    // to 5A) but not as small letters (61 to 7A). Ä starts with the byte C3 and comes last, so
    // bytes have to compare as unsigned.
    QCOMPARE(names.toList(), (QList<QByteArray>{"A", "a", "abcdefgh", "ABCDEFGHa", "abcdefghZ", "b",
                                                "_x", "Ä.qvp"}));
}

void TestDirSearch::specialFiles_data() {
    testsupport::addSpecialRows();
}

void TestDirSearch::specialFiles() {
    QFETCH(int, kind);
    QFETCH(bool, listed);
    ScratchDir dir;
    writeFile(dir.filePath("a.qvp"), "[Palette]\r\n");
    QVERIFY(testsupport::makeSpecial(dir.filePath("x.qvp"), testsupport::Special(kind)));
    // Opening some special files can block, a named pipe without a writer for one, so the listing
    // gets a limit of two seconds.
    const testsupport::Deadline deadline("listing a folder", std::chrono::seconds(2));
    const QList<QByteArray> expected =
        listed ? QList<QByteArray>{"a.qvp", "x.qvp"} : QList<QByteArray>{"a.qvp"};
    QCOMPARE(FindFiles(bytes(dir.path()), ".qvp").toList(), expected);
}

void TestDirSearch::oneNameAtATime_data() {
    QTest::addColumn<QByteArray>("name");
    // clang-format off
    QTest::newRow("first")                     << QByteArray("0.qvp");
    QTest::newRow("between, other case")       << QByteArray("Beta.qvp");
    // Differs from a name in the list by case alone, so its place depends on how such ties are
    // ordered.
    QTest::newRow("same but for case")         << QByteArray("ALPHA.qvp");
    QTest::newRow("underscore after letters")  << QByteArray("_.qvp");
    // The first 13 characters equal those of two names in the list; the digit after them puts it
    // between the two.
    QTest::newRow("long shared beginning")     << QByteArray("Herbstfarben-2.qvp");
    QTest::newRow("Latin-1")                   << QByteArray("\xE4pfel.qvp");
    // clang-format on
}

// A name added to a sorted list stands where sorting the whole list puts
// it; taken away again, the list is as before.
void TestDirSearch::oneNameAtATime() {
    QFETCH(QByteArray, name);
    NameList list;
    const QList<QByteArray> names = {"alpha.qvp", "Herbstfarben-1.qvp", "Herbstfarben-3.qvp",
                                     "zeta.qvp", "Gamma.qvp"};
    for (const QByteArray& n : names)
        list.append(n.constData(), static_cast<std::size_t>(n.size()));
    list.sortNoCase();
    const QList<QByteArray> before = list.toList();
    // Copied before the insertion, so that appending and sorting anew gives a result independent
    // of insertSorted().
    NameList whole = list;
    whole.append(name.constData(), static_cast<std::size_t>(name.size()));
    whole.sortNoCase();
    // The returned index has to be the new name's own place: Beta.qvp goes between alpha.qvp and
    // Gamma.qvp, so it is 1.
    const std::size_t at = list.insertSorted(name);
    QCOMPARE(list.toList(), whole.toList());
    QCOMPARE(list.at(at).toByteArray(), name);
    QCOMPARE(list.find(name), std::optional<std::size_t>(at));
    list.removeAt(at);
    QCOMPARE(list.toList(), before);
    // For ALPHA.qvp this also shows that find() respects case, as alpha.qvp is still in the list
    // and must not be found.
    QCOMPARE(list.find(name), std::optional<std::size_t>());
}

void TestDirSearch::folderOfPath_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("folder");
    // clang-format off
    QTest::newRow("in a folder")      << QByteArray("/home/u/a.qvp")  << QByteArray("/home/u");
    // The root keeps its slash; cutting at the last slash alone would leave an empty folder.
    QTest::newRow("in the root")      << QByteArray("/a.qvp")         << QByteArray("/");
    QTest::newRow("relative")         << QByteArray("Farben/a.qvp")   << QByteArray("Farben");
    // A name without a slash lies in the current folder, given as a dot and not as an empty path.
    QTest::newRow("bare name")        << QByteArray("a.qvp")          << QByteArray(".");
    QTest::newRow("Latin-1 folder")   << QByteArray("/Farben_\xE4/a") << QByteArray("/Farben_\xE4");
    // clang-format on
}

void TestDirSearch::folderOfPath() {
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, folder);
    QCOMPARE(FolderOf(path), folder);
}

// No application object is created, as nothing here needs an event loop or a window.
QTEST_APPLESS_MAIN(TestDirSearch)
#include "tst_dirsearch.moc"
