/*
 * Drives the viewer's window and its Favourites class against a real settings file, then compares
 * the file's bytes or the values read back. The window tests write the file first, call
 * openForm(), which fills Verzeichnis and EditorPfad from it, and only then change those globals.
 * A close writes them back once PalettenDatei names a palette, while SessionEnds() saves without
 * closing. Favourites live in the same file under a section of their own, so their tests also
 * check that [Data] keeps its bytes. init() and cleanup() clear the settings path around each
 * test, so none relies on what another left there.
 */
#include "overview/overviewsettings.h"
#include "platform/exception.h"
#include "platform/nativefile.h"
#include "settings/favourites.h"
#include "support/window.h"

#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testsupport;

// QtTest runs the private slots in the order declared here. A slot named like a test plus "_data"
// fills that test's table, and init() and cleanup() run around every row of it, not just around
// every test.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PrepareProcessForFileWrites(); } // as the program does
    void init();
    void cleanup();

    void readAtStart_data();
    void readAtStart();
    void storedFolderMissing();
    void noSaveWithoutSelection();
    void saveCreatesExactFile();
    void saveKeepsEveryOtherByte();
    void emptiedFolderIsSaved();
    void refusedSaveKeepsWindowOpen_data();
    void refusedSaveKeepsWindowOpen();
    void settingsFileIsAPipe();
    void sessionEndNeverWaits_data();
    void sessionEndNeverWaits();
    void closeAfterCancelledLogoutSaves();
    void firstSaveMakesPrivateFolder();
    void everyWriterMakesTheFolder_data();
    void everyWriterMakesTheFolder();
    void favouritesRoundTrip_data();
    void favouritesRoundTrip();
    void favouritesUnwritable();
    void favouritesOfTwoViewers();
    void favouritesOfTwoProcessesAtOnce();
    void favouritesWithARepeatedName();
    void favouritesOfLyingCounts();
    void favouritesOfAnyLineEnd_data();
    void favouritesOfAnyLineEnd();

private:
    // SettingsPath() gives the path as bytes. The Qt file classes need a QString, which
    // decodeName() makes with the file system's encoding.
    QString settingsFile() const { return QFile::decodeName(SettingsPath()); }
    QString programFolder() const { return QFileInfo(settingsFile()).absolutePath(); }
    // Replaced by init(), so every test and every data row starts with a folder that holds nothing
    // but the three palettes.
    std::unique_ptr<ScratchDir> m_dir;
};

// A fresh start for each row: no settings file, no leftover temporary files, and three palettes
// whose names sort as a, b, c, so that row 0 is a.qvp.
void TestSettings::init() {
    removeSettings();
    // refusedSaveKeepsWindowOpen() demands that no such file is left, so one from an aborted run
    // would make it fail. The names begin with a dot, hence QDir::Hidden.
    for (const QString& left :
         QDir(programFolder()).entryList({".tintaroviewer-*"}, QDir::Files | QDir::Hidden))
        QFile::remove(programFolder() + "/" + left);
    m_dir = std::make_unique<ScratchDir>();
    writeFile(m_dir->filePath("a.qvp"), paletteText({{1, "255"}}));
    writeFile(m_dir->filePath("b.qvp"), paletteText({{2, "255"}}));
    writeFile(m_dir->filePath("c.qvp"), paletteText({{3, "255"}}));
}

void TestSettings::cleanup() {
    // Some tests put a folder where the settings file belongs, and a failed check returns before
    // they can remove it. For a plain file this call does nothing, as no such directory exists.
    QDir(settingsFile()).removeRecursively();
    removeSettings();
}

void TestSettings::readAtStart_data() {
    // %D stands for the scratch folder. QtTest calls this function before init() has run for the
    // row, so the path is not known yet and the test fills it in.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("folderRead");
    QTest::addColumn<QByteArray>("editor");
    // clang-format off
    QTest::newRow("as written") << QByteArray("[Data]\r\nVerzeichnis=%D\r\nQVP=/opt/ts/TintaroStudio.exe\r\n") << true << QByteArray("/opt/ts/TintaroStudio.exe");
    // Section and key names match in any letter case, and only the [Data] section counts: the
    // QVP=nein of [Vorher] comes first but must not be taken.
    QTest::newRow("other letter case and more sections") << QByteArray("[Vorher]\nQVP=nein\n[DATA]\nverzeichnis=%D\nqvp=/e\n[Nachher]\nx=1\n") << true << QByteArray("/e");
    QTest::newRow("QVP missing") << QByteArray("[Data]\r\nVerzeichnis=%D\r\n") << true << QByteArray();
    // A long value is cut, not refused: of 3000 characters the first 2047 stay. With no
    // Verzeichnis key in the file the folder stays empty.
    QTest::newRow("3000 characters") << QByteArray("[Data]\r\nQVP=" + QByteArray(3000, 'q') + "\r\n") << false << QByteArray(2047, 'q');
    // clang-format on
}

void TestSettings::readAtStart() {
    QFETCH(QByteArray, content);
    QFETCH(bool, folderRead);
    QFETCH(QByteArray, editor);
    // Must come before openForm(), since the file is read while the window starts.
    writeFile(settingsFile(), content.replace("%D", bytes(m_dir->path())));
    auto form = openForm();
    QCOMPARE(EditorPfad, editor);
    QCOMPARE(Verzeichnis, folderRead ? bytes(m_dir->path()) : QByteArray());
    // The three palettes of init(), or nothing when no folder was stored.
    QCOMPARE(form->ListBox1->Count(), folderRead ? 3 : 0);
    // Listing the folder selects no entry, so the grid must still be covered at the end of this
    // test.
    QCOMPARE(form->ListBox1->ItemIndex(), -1);
    QCOMPARE(form->StatusBar1->PanelText(0),
             folderRead ? QStringLiteral("  3 Einträge") : QStringLiteral("  0 Einträge"));
    QCOMPARE(form->StatusBar1->PanelText(1), folderRead
                                                 ? QStringLiteral("  Bitte Farbschema wählen...")
                                                 : QStringLiteral("  Bitte Verzeichnis wählen..."));
    QVERIFY(allCovered(*form));
}

// A stored folder that no longer exists still counts as chosen: the list is empty, yet the status
// bar asks for a palette, not for a folder as it does when none is stored.
void TestSettings::storedFolderMissing() {
    writeFile(settingsFile(), "[Data]\r\nVerzeichnis=" + bytes(m_dir->filePath("weg")) + "\r\n");
    auto form = openForm();
    QCOMPARE(form->StatusBar1->PanelText(0), QStringLiteral("  0 Einträge"));
    QCOMPARE(form->StatusBar1->PanelText(1), QStringLiteral("  Bitte Farbschema wählen..."));
}

// While no palette is selected, a close succeeds without writing, even though the folder and
// editor were changed. That holds both ways: a missing file is not created and an existing one
// keeps its bytes.
void TestSettings::noSaveWithoutSelection() {
    {
        auto form = openForm();
        Verzeichnis = bytes(m_dir->path());
        EditorPfad = "/e";
        QVERIFY(form->close());
    }
    QVERIFY(!QFile::exists(settingsFile()));
    // The comment line, the bare LF ends and the missing QVP would all show a file that had been
    // written afresh.
    const QByteArray before = "; meins\n[Data]\nVerzeichnis=/x\n";
    writeFile(settingsFile(), before);
    auto form = openForm();
    Verzeichnis = bytes(m_dir->path());
    QVERIFY(form->close());
    QCOMPARE(readFile(settingsFile()), before);
}

void TestSettings::saveCreatesExactFile() {
    auto form = openForm();
    Verzeichnis = bytes(m_dir->path());
    // Setting Verzeichnis alone lists nothing; this call reads the folder, so that there is a row
    // to click.
    form->Verzeichnisladen();
    // The click sets PalettenDatei, and with that the close below saves.
    clickRow(*form, 0);
    QCOMPARE(PalettenDatei, QByteArray("a.qvp"));
    EditorPfad = "/opt/Tintaro Studio/TintaroStudio.exe";
    QVERIFY(form->close());
    // A new file gets CR LF line ends and the folder before the editor. The blank in the editor's
    // path is written without quotes.
    QCOMPARE(readFile(settingsFile()), "[Data]\r\nVerzeichnis=" + bytes(m_dir->path()) +
                                           "\r\nQVP=/opt/Tintaro Studio/TintaroStudio.exe\r\n");
}

// A save changes the two values where they stand. The section keeps its spelling [data], the keys
// their order, the lines their LF, "Extra" its trailing blank, and the last line still has no line
// end.
void TestSettings::saveKeepsEveryOtherByte() {
    writeFile(settingsFile(),
              "; Kommentar\n\n[Fenster]\nLinks=3\n[data]\nqvp=/alt\nVerzeichnis=/alt\n"
              "Extra = bleibt \n\n[Ende]\nz=1");
    auto form = openForm();
    // No row is clicked here: a name in PalettenDatei is enough for the close to save.
    PalettenDatei = "a.qvp";
    Verzeichnis = "/neu";
    EditorPfad = "/e";
    QVERIFY(form->close());
    QCOMPARE(readFile(settingsFile()),
             QByteArray("; Kommentar\n\n[Fenster]\nLinks=3\n[data]\nqvp=/e\n"
                        "Verzeichnis=/neu\nExtra = bleibt \n\n[Ende]\nz=1"));
}

// An empty folder is a value like any other: the key is written with nothing after the "=",
// instead of the old folder being kept, and the next start then lists nothing.
void TestSettings::emptiedFolderIsSaved() {
    writeFile(settingsFile(), "[Data]\r\nVerzeichnis=" + bytes(m_dir->path()) + "\r\nQVP=/e\r\n");
    {
        auto form = openForm();
        clickRow(*form, 0);
        Verzeichnis.clear(); // as the chooser does for a folder that is gone
        QVERIFY(form->close());
    }
    QCOMPARE(readFile(settingsFile()), QByteArray("[Data]\r\nVerzeichnis=\r\nQVP=/e\r\n"));
    auto form = openForm();
    QCOMPARE(form->ListBox1->Count(), 0);
}

namespace {

// Makes writes fail as on a full disk by capping file size for the whole process at 16 bytes. Past
// the cap, write() reports an error only if the process ignores or blocks SIGXFSZ, whose default
// action ends it. The struct does not see to that itself.
struct FileSizeLimit {
    rlimit old{};
    FileSizeLimit() {
        ::getrlimit(RLIMIT_FSIZE, &old);
        // Only the soft limit is lowered. A lowered hard limit could not be raised again without
        // privileges, and the destructor could not restore the old state.
        const rlimit tiny{16, old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old); }
};

} // namespace

void TestSettings::refusedSaveKeepsWindowOpen_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("reason");
    // clang-format off
    QTest::newRow("read-only file")                << "file"      << "Zugriff verweigert";
    // The file itself stays writable in this row, yet the save must fail: write permission for the
    // file alone is not enough.
    QTest::newRow("read-only folder")              << "folder"    << "Zugriff verweigert";
    // The cause is a file size limit, so the reason named is a file that is too large, not a lack
    // of space.
    QTest::newRow("full disk")                     << "disk"      << "Datei zu groß";
    QTest::newRow("settings path is a folder")     << "path"      << "Ist ein Verzeichnis";
    // Written as it stands, this folder name would end its line and open a second [Data] section
    // with a QVP line of its own.
    QTest::newRow("line break in the folder name") << "linebreak" << "Der Wert enthält einen Zeilenumbruch";
    // clang-format on
}

void TestSettings::refusedSaveKeepsWindowOpen() {
    QFETCH(QString, cause);
    QFETCH(QString, reason);
    const QByteArray before = "[Data]\r\nVerzeichnis=/alt\r\nQVP=/e\r\n";
    if (cause == "path")
        QVERIFY(QDir().mkpath(settingsFile()));
    else
        writeFile(settingsFile(), before);
    std::optional<ModeScope> folderMode;
    std::optional<ModeScope> fileMode;
    if (cause == "file" || cause == "folder") {
        // Just one of the two is read-only in each row. With "file", the folder's 0777 would allow
        // a new file to be renamed over the old one, so the refusal has to come from the file's
        // own mode.
        folderMode.emplace(programFolder(), cause == "file" ? 0777 : 0555);
        fileMode.emplace(settingsFile(), cause == "file" ? 0444 : 0666);
        QVERIFY(folderMode->valid() && fileMode->valid());
    }

    auto form = openForm();
    PalettenDatei = "a.qvp";
    // The long name matters for "disk": with 101 characters for the folder the new content has 131
    // bytes, far past the cap of 16.
    const QByteArray folder =
        cause == "linebreak" ? "/farben\n[Data]\nQVP=/bin/evil" : "/" + QByteArray(100, 'n');
    Verzeichnis = folder;
    // Twice "Abbrechen": the window stays, and the next close asks again;
    // then "Ohne Speichern beenden" closes it with nothing written.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const bool leave = attempt == 2;
        // Has to be set up before close(), which does not return until its modal box is answered.
        auto seen = answerNextBox(leave ? QStringLiteral("Ohne Speichern beenden")
                                        : QStringLiteral("Abbrechen"));
        {
            // Root passes permission bits by, so the two rows that rely on them need ordinary
            // rights. Both guards cover only the close; the checks after the block read and report
            // under normal conditions.
            std::optional<UnprivilegedFiles> unprivileged;
            std::optional<FileSizeLimit> limit;
            if (cause == "file" || cause == "folder")
                unprivileged.emplace();
            if (cause == "disk")
                limit.emplace();
            QCOMPARE(form->close(), leave);
        }
        QCOMPARE(
            seen->text,
            QStringLiteral("In %1 kann nicht geschrieben werden: %2.").arg(settingsFile(), reason));
        QCOMPARE(seen->icon, QMessageBox::Critical);
        // The order of a message box's buttons depends on the platform's style, so only the set of
        // them is compared.
        seen->buttons.sort();
        QCOMPARE(seen->buttons, QStringList({QStringLiteral("Abbrechen"),
                                             QStringLiteral("Ohne Speichern beenden")}));
        QCOMPARE(form->isVisible(), !leave);
        if (cause != "path")
            QCOMPARE(readFile(settingsFile()), before);
        // A refused save must not reset the value, or the next attempt would no longer try to save
        // the same thing.
        QCOMPARE(Verzeichnis, folder);
    }
    // After three failed saves no temporary file may be left beside the settings file.
    QCOMPARE(QDir(programFolder()).entryList({".tintaroviewer-*"}, QDir::Files | QDir::Hidden),
             QStringList());
}

// Neither the start nor the save waits for a writer that never comes.
void TestSettings::settingsFileIsAPipe() {
    // Opening a pipe normally blocks until the other end is opened too. Here the start must treat
    // it as a file without settings, and the save must refuse it.
    QVERIFY(makeSpecial(settingsFile(), Special::Pipe));
    std::unique_ptr<TForm1> form;
    {
        const Deadline deadline("start with a pipe as settings file", std::chrono::seconds(5));
        form = openForm();
    }
    QVERIFY(Verzeichnis.isEmpty());
    QCOMPARE(form->StatusBar1->PanelText(1), QStringLiteral("  Bitte Verzeichnis wählen..."));
    PalettenDatei = "a.qvp";
    auto seen = answerNextBox(QStringLiteral("Abbrechen"));
    {
        const Deadline deadline("save to a pipe", std::chrono::seconds(5));
        QVERIFY(!form->close());
    }
    QCOMPARE(seen->text,
             QStringLiteral("In %1 kann nicht geschrieben werden: Keine gewöhnliche Datei.")
                 .arg(settingsFile()));
    // The save must not have put an ordinary file in the pipe's place either.
    QVERIFY(QFileInfo(settingsFile()).exists() && !QFileInfo(settingsFile()).isFile());
    QFile::remove(settingsFile());
}

void TestSettings::sessionEndNeverWaits_data() {
    QTest::addColumn<bool>("saveFails");
    QTest::newRow("save works") << false;
    QTest::newRow("save fails") << true;
}

// Logout or shutdown: the session manager asks the program to save. No box
// may hold it up, a failed save is told all the same, and the program goes
// on running (the logout can still be cancelled) until the session ends,
// whose close then asks nothing.
void TestSettings::sessionEndNeverWaits() {
    QFETCH(bool, saveFails);
    // A folder at the settings path makes every write fail, whatever rights the test runs with.
    if (saveFails)
        QVERIFY(QDir().mkpath(settingsFile())); // no file can be written there
    auto form = openForm();
    PalettenDatei = "a.qvp";
    Verzeichnis = "/farben";
    // No box is expected, but if one came up, this would answer it and record its text instead of
    // letting the test hang. An empty text below therefore proves that nothing was asked.
    auto box = answerNextBox(QStringLiteral("Abbrechen"));
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    StderrCapture capture(m_dir->filePath("stderr.txt"));
    {
        const Deadline deadline("session end", std::chrono::seconds(5));
        form->SessionEnds();
    }
    const QByteArray said = capture.text();
    // Gives a queued quit or a late box time to show up before the checks that there was none.
    QTest::qWait(100);
    QVERIFY(form->isVisible()); // still running: the session may go on
    QCOMPARE(quitting.count(), 0);
    QCOMPARE(box->text, QString()); // nothing asked
    if (saveFails) {
        // The same message as in the box of an ordinary close, but on stderr, with a line end in
        // place of the full stop.
        QCOMPARE(said, (QStringLiteral("In %1 kann nicht geschrieben werden: Ist ein Verzeichnis")
                            .arg(settingsFile()) +
                        "\n")
                           .toUtf8());
    } else {
        QCOMPARE(said, QByteArray());
        // Read before the window closes, so it was SessionEnds() that wrote the value.
        QCOMPARE(ReadSettings(SettingsPath()).verzeichnis, QByteArray("/farben"));
    }
    // The session ends: its close asks nothing, whether the save failed or not.
    {
        const Deadline deadline("close at the session's end", std::chrono::seconds(5));
        // Without a preceding SessionEnds(), the same failed save would ask and keep the window
        // open.
        QVERIFY(form->close());
    }
    QCOMPARE(box->text, QString());
    if (saveFails)
        QDir().rmdir(settingsFile());
}

// The logout was cancelled and the user goes on: a later change is saved by
// the close as always.
// In the user's configuration folder, the first save makes the folders it
// needs, the user's alone.
void TestSettings::firstSaveMakesPrivateFolder() {
    ScratchDir dir;
    // Neither of the two folders exists yet, so the save has to make both levels.
    const QByteArray path = dir.bytePath("config/tintaroviewer/tintaroviewer.ini");
    SaveSettings(path, {"/farben", "/editor.exe"});
    QCOMPARE(ReadSettings(path).verzeichnis, QByteArray("/farben"));
    for (const char* folder : {"config", "config/tintaroviewer"}) {
        struct stat st {};
        QVERIFY(::stat(dir.bytePath(folder).constData(), &st) == 0);
        // The mask drops the file type bits from st_mode; what is left must be the owner's rights
        // alone.
        QCOMPARE(st.st_mode & 0777, 0700u);
    }
}

void TestSettings::everyWriterMakesTheFolder_data() {
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QByteArray>("section");
    // clang-format off
    QTest::newRow("folder and editor") << "settings"   << QByteArray("Data");
    QTest::newRow("a favourite")       << "favourite"  << QByteArray("Favoriten");
    QTest::newRow("the overview")      << "overview"   << QByteArray("Uebersicht");
    // clang-format on
}

// Whichever writes first on a fresh install makes the folder, the user's
// alone, and keeps what it wrote.
void TestSettings::everyWriterMakesTheFolder() {
    QFETCH(QString, writer);
    QFETCH(QByteArray, section);
    ScratchDir dir;
    const QByteArray path = dir.bytePath("config/tintaroviewer/tintaroviewer.ini");
    if (writer == "settings")
        SaveSettings(path, {"/farben", "/editor.exe"});
    else if (writer == "favourite")
        Favourites(path).Toggle("/farben", "Herbst.qvp");
    else
        SaveOverviewSettings(path, OverviewSettings{});
    // The file did not exist before, so the writer's own section has to be its very first line.
    QVERIFY(readFile(QFile::decodeName(path)).startsWith("[" + section + "]\r\n"));
    struct stat st {};
    QVERIFY(::stat(dir.bytePath("config/tintaroviewer").constData(), &st) == 0);
    QCOMPARE(st.st_mode & 0777, 0700u);
}

// SessionEnds() already wrote "/farben". Were the close to skip saving from then on, "/andere"
// would be lost, so a session end must not switch off later saves.
void TestSettings::closeAfterCancelledLogoutSaves() {
    auto form = openForm();
    PalettenDatei = "a.qvp";
    Verzeichnis = "/farben";
    form->SessionEnds();
    Verzeichnis = "/andere";
    QVERIFY(form->close());
    QCOMPARE(ReadSettings(SettingsPath()).verzeichnis, QByteArray("/andere"));
}

void TestSettings::favouritesRoundTrip_data() {
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("name");
    // clang-format off
    QTest::newRow("plain")              << QByteArray("/home/a/Farben")     << QByteArray("Herbst.qvp");
    QTest::newRow("UTF-8")              << QByteArray("/home/a/Farben")     << QByteArray("Gr\xC3\xBCn.qvp");
    // A lone \xC4 is not valid UTF-8. Passing the name through a QString as UTF-8 would lose the
    // byte, so names have to stay bytes all the way.
    QTest::newRow("Latin-1")            << QByteArray("/home/a/Farben")     << QByteArray("\xC4rger.qvp");
    QTest::newRow("=, ; and [")         << QByteArray("/home/a/Farben")     << QByteArray("[a]=b;c.qvp");
    // Unlike Verzeichnis, for which a line break is refused, a favourite's name may hold one and
    // must come back unchanged.
    QTest::newRow("line breaks")        << QByteArray("/home/a/Farben")     << QByteArray("zwei\r\nZeilen\n.qvp");
    QTest::newRow("blanks at the ends") << QByteArray("/home/a/Farben")     << QByteArray("  blank .qvp ");
    // The name holds the characters %41 themselves; reading them as an escape would turn them into
    // "A".
    QTest::newRow("quotes and percent") << QByteArray("/home/a/Farben")     << QByteArray("\"%41\".qvp");
    QTest::newRow("awkward folder")     << QByteArray("/tmp/a=b;[c]/\xE9 x") << QByteArray("Herbst.qvp");
    // clang-format on
}

// Each name round-trips through the settings file byte for byte, beside
// others of another folder; a mark taken away goes, the others stay; the
// viewer's own keys keep their bytes.
void TestSettings::favouritesRoundTrip() {
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, name);
    const QByteArray data = "[Data]\r\nVerzeichnis=/alt\r\nQVP=/e\r\n";
    writeFile(settingsFile(), data);
    // Toggle() is called without Load() first, so it has to find the file's present content by
    // itself.
    Favourites marks(SettingsPath());
    marks.Toggle("/other", "Anderer.qvp");
    marks.Toggle(folder, "a.qvp");
    marks.Toggle(folder, name);
    marks.Toggle(folder, "z.qvp");
    // A new object for each look, so that the marks come from the file and not from the memory of
    // the one that set them.
    Favourites read(SettingsPath());
    read.Load();
    QCOMPARE(read.Of(folder), (std::set<QByteArray>{"a.qvp", name, "z.qvp"}));
    QVERIFY(read.Contains("/other", "Anderer.qvp"));
    QVERIFY(!read.Contains("/other", name));
    QVERIFY(readFile(settingsFile()).startsWith(data));
    // Taken away in the middle, then marked again: the rest stay.
    read.Toggle(folder, "a.qvp");
    Favourites again(SettingsPath());
    again.Load();
    QCOMPARE(again.Of(folder), (std::set<QByteArray>{name, "z.qvp"}));
    // Puts a.qvp back, and the next line removes the name under test, which leaves a.qvp and
    // z.qvp.
    again.Toggle(folder, "a.qvp");
    again.Toggle(folder, name);
    Favourites last(SettingsPath());
    last.Load();
    QCOMPARE(last.Of(folder), (std::set<QByteArray>{"a.qvp", "z.qvp"}));
    QVERIFY(last.Contains("/other", "Anderer.qvp"));
    QCOMPARE(ReadSettings(SettingsPath()).verzeichnis, QByteArray("/alt"));
}

// A settings file that cannot be written keeps the marks for the run and
// says why; the file stays as it was.
void TestSettings::favouritesUnwritable() {
    const QByteArray data = "[Data]\r\nVerzeichnis=/alt\r\n";
    writeFile(settingsFile(), data);
    Favourites marks(SettingsPath());
    {
        const ModeScope readOnly(settingsFile(), 0444);
        const ModeScope folderReadOnly(programFolder(), 0555);
        QVERIFY(readOnly.valid() && folderReadOnly.valid());
        // Declared after the two mode scopes, so it ends before them: the modes are set and put
        // back with the process's full rights, and only Toggle() runs without them.
        const UnprivilegedFiles asUser;
        QVERIFY_THROWS_EXCEPTION(EIniFileException, marks.Toggle("/f", "Herbst.qvp"));
    }
    // The exception comes from the write alone; the mark itself is already set in memory.
    QVERIFY(marks.Contains("/f", "Herbst.qvp"));
    QCOMPARE(readFile(settingsFile()), data);
}

// Two viewers on one settings file, each with what it loaded at its start:
// each change is made to what the file holds at that moment.
void TestSettings::favouritesOfTwoViewers() {
    const QByteArray data = "[Data]\r\nVerzeichnis=/alt\r\n";
    writeFile(settingsFile(), data);
    Favourites first(SettingsPath());
    Favourites second(SettingsPath());
    first.Load();
    second.Load();
    first.Toggle("/eins", "a.qvp");
    first.Toggle("/eins", "b.qvp");
    second.Toggle("/zwei", "c.qvp");
    // At its start the second viewer saw no marks, so going by memory it would add a.qvp. The file
    // holds the mark by now, so the toggle removes it and /eins keeps just b.qvp.
    second.Toggle("/eins", "a.qvp"); // the first one's mark, taken away
    first.Toggle("/zwei", "d.qvp");
    Favourites now(SettingsPath());
    now.Load();
    QCOMPARE(now.Of("/eins"), (std::set<QByteArray>{"b.qvp"}));
    QCOMPARE(now.Of("/zwei"), (std::set<QByteArray>{"c.qvp", "d.qvp"}));
    QVERIFY(readFile(settingsFile()).startsWith(data));
}

// Two viewers starring at the very same time: each read-change-write waits
// for the other's, so no star is lost.
void TestSettings::favouritesOfTwoProcessesAtOnce() {
    writeFile(settingsFile(), "[Data]\r\nVerzeichnis=/alt\r\n");
    constexpr int kEach = 60;
    std::vector<pid_t> children;
    for (const char* folder : {"/eins", "/zwei"}) {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        // The child ends with _exit(), so it runs none of the destructors or exit handlers it
        // shares with the parent, such as the one of the scratch folder.
        if (child == 0) {
            Favourites marks(SettingsPath());
            marks.Load();
            for (int i = 0; i < kEach; ++i)
                marks.Toggle(folder, "p" + QByteArray::number(i) + ".qvp");
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Favourites now(SettingsPath());
    now.Load();
    // Every name is toggled once and so must be present. A write based on stale content would drop
    // the other process's newest star and leave fewer than 60.
    QCOMPARE(int(now.Of("/eins").size()), kEach);
    QCOMPARE(int(now.Of("/zwei").size()), kEach);
}

// A name twice in a folder's list, as a lost race could leave it: each
// change goes to the key that holds the name, no other name is overwritten.
void TestSettings::favouritesWithARepeatedName() {
    // Four keys but three different names. Counting names would make 4 the next free number and
    // put d.qvp over c.qvp in Name1.4.
    writeFile(settingsFile(), "[Favoriten]\r\nOrdner=1\r\nOrdner1=/f\r\nAnzahl1=4\r\n"
                              "Name1.1=a.qvp\r\nName1.2=a.qvp\r\nName1.3=b.qvp\r\n"
                              "Name1.4=c.qvp\r\n");
    Favourites marks(SettingsPath());
    marks.Toggle("/f", "d.qvp");
    marks.Toggle("/f", "a.qvp"); // away, both of its entries
    Favourites now(SettingsPath());
    now.Load();
    QCOMPARE(now.Of("/f"), (std::set<QByteArray>{"b.qvp", "c.qvp", "d.qvp"}));
    // Adds once more after the removal, when the list has changed its length, to check that the
    // new key still hits no name in use.
    marks.Toggle("/f", "e.qvp");
    Favourites last(SettingsPath());
    last.Load();
    QCOMPARE(last.Of("/f"), (std::set<QByteArray>{"b.qvp", "c.qvp", "d.qvp", "e.qvp"}));
}

// Counts that claim far more names than the file has lines (1,500 folders,
// each "a million"): the first look costs what the file's lines cost, not
// folders times lines.
void TestSettings::favouritesOfLyingCounts() {
    // The file has 3003 lines but claims 1.5 billion names. Looking up each claimed key, or
    // searching all lines anew for each folder, would make the cost explode.
    QByteArray content = "[Favoriten]\r\nOrdner=1500\r\n";
    for (int slot = 1; slot <= 1500; ++slot)
        content += "Ordner" + QByteArray::number(slot) + "=/f" + QByteArray::number(slot) +
                   "\r\nAnzahl" + QByteArray::number(slot) + "=1000000\r\n";
    content += "Name1.1=a.qvp\r\n";
    writeFile(settingsFile(), content);
    const Deadline deadline("the first look at lying counts", std::chrono::seconds(20));
    Favourites marks(SettingsPath());
    marks.Load();
    // The wrong count does not spoil the folder: the one name that is there is found.
    QCOMPARE(marks.Of("/f1"), (std::set<QByteArray>{"a.qvp"}));
    QVERIFY(marks.Of("/f2").empty());
}

void TestSettings::favouritesOfAnyLineEnd_data() {
    QTest::addColumn<QByteArray>("lineEnd");
    // clang-format off
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("LF")    << QByteArray("\n");
    QTest::newRow("CR")    << QByteArray("\r");
    // clang-format on
}

// A settings file another program saved with other line ends: every mark
// is read.
void TestSettings::favouritesOfAnyLineEnd() {
    QFETCH(QByteArray, lineEnd);
    QByteArray content;
    for (const char* line : {"[Favoriten]", "Ordner=1", "Ordner1=/f", "Anzahl1=3", "Name1.1=a.qvp",
                             "Name1.2=b.qvp", "Name1.3=c.qvp"})
        content += line + lineEnd;
    writeFile(settingsFile(), content);
    Favourites marks(SettingsPath());
    // Of() without Load(): the first question reads the file by itself.
    QCOMPARE(marks.Of("/f"), (std::set<QByteArray>{"a.qvp", "b.qvp", "c.qvp"}));
}

// Makes the QApplication that the windows need. The include after it is required because a
// Q_OBJECT class defined in a .cpp file needs its moc output in the same file.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
