/*
 * Clicks ToolButton2 of a real form, or calls StartDetached and OpenInEditor directly, and checks
 * what reaches the started program or what the user is told. Shell scripts stand in for the editor
 * and for wine and log to files in a scratch folder made anew for each test row. A typical test
 * sets the globals EditorPfad, Verzeichnis and PalettenDatei, clicks, waits for the start log and
 * then reads the recorded arguments. That order matters, because the started program runs detached
 * and cannot be waited for as a child. Answers to modal dialogs are registered before the click
 * that opens them.
 */
#include "handoff/editorhandoff.h"
#include "platform/nativefile.h"
#include "platform/processstart.h"
#include "support/window.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testsupport;

class TestHandoff : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void parameterText_data();
    void parameterText();
    void twoClicksTwoStarts();
    void firstHandoffAsksThenStarts();
    void cancelledDialogStartsNothing();
    void defaultExtension();
    void storedEditorStartsAtOnce();
    void failedStartSaysWhy_data();
    void failedStartSaysWhy();
    void missingEditorIsAskedAgain_data();
    void missingEditorIsAskedAgain();
    void editorInLatin1Folder();
    void editorStartsClean();
    void windowsProgramThroughWine_data();
    void windowsProgramThroughWine();
    void notStartedSaysWhy_data();
    void notStartedSaysWhy();
    void nativeProgramNeverThroughWine();

private:
    // The stand-in editor: records each argument, ended by a NUL byte, and
    // each start on a line of the start log.
    QByteArray editor() const { return bytes(m_dir->filePath("editor.sh")); }
    // Emptied at each start, so it holds the arguments of the latest start only, while starts.txt
    // grows by a line per start.
    QString argsFile() const { return m_dir->filePath("args.txt"); }
    QString startsFile() const { return m_dir->filePath("starts.txt"); }
    // A stand-in "wine" in a folder of its own, recording like the editor.
    QString wineFolder() const { return m_dir->filePath("bin"); }
    void makeWine();
    void writeRecorder(const QString& path, const QByteArray& startLine);
    QByteArray windowsProgram(bool runBit);
    QList<QByteArray> recordedArgs() const;
    void waitForStarts(int count);

    // Declared before the form, so that on destruction the form goes first and its folder last.
    std::unique_ptr<ScratchDir> m_dir;
    std::unique_ptr<TForm1> m_form;
};

// Runs before each data row. Settings go before the form opens, so no editor path stored by an
// earlier row can be loaded.
void TestHandoff::init() {
    removeSettings();
    m_dir = std::make_unique<ScratchDir>();
    QVERIFY(m_dir->isValid());
    writeRecorder(m_dir->filePath("editor.sh"), "start");
    m_form = openForm();
}

// The form goes first, so that settings it may write while closing are removed as well. The
// scratch folder stays until the next init replaces it.
void TestHandoff::cleanup() {
    m_form.reset();
    removeSettings();
}

// Every argument ends with a NUL, so the split yields one empty element too many: "a\0" gives "a"
// and "". An empty file gives a single empty element, hence an empty list for a start without
// arguments.
QList<QByteArray> TestHandoff::recordedArgs() const {
    QList<QByteArray> arguments = readFile(argsFile()).split('\0');
    arguments.removeLast(); // after the last NUL
    return arguments;
}

// Polls for up to ten seconds for exactly this number of lines. The recorder scripts write their
// line last, so the arguments are complete once it is seen. On a timeout only this helper returns;
// the calling test goes on with the failure recorded.
void TestHandoff::waitForStarts(int count) {
    // Counts the lines of the start log: "start" from the editor, "wine" from the stand-in wine.
    QTRY_COMPARE_WITH_TIMEOUT(readFile(startsFile()).count('\n'), qsizetype(count), 10000);
}

// Runs before init makes the scratch folder for a row, so the expected texts carry %T in place of
// its path.
void TestHandoff::parameterText_data() {
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("palette");
    QTest::addColumn<QList<QByteArray>>("expected");
    // clang-format off
    QTest::newRow("blanks, quotes, semicolon, command substitution") << QByteArray("Farben 'a' \"b\"; $(touch pwned) `touch pwned2`") << QByteArray("Herbst & Winter.qvp") << QList<QByteArray>{ "%T/Farben 'a' \"b\"; $(touch pwned) `touch pwned2`/Herbst & Winter.qvp"};
    // Joined to an absolute folder, neither dash ends up at the start of the argument, where a
    // program could read it as an option.
    QTest::newRow("leading dash") << QByteArray("-rf") << QByteArray("-x.qvp") << QList<QByteArray>{"%T/-rf/-x.qvp"};
    // Plain joining with a slash would give "//Blau.qvp".
    QTest::newRow("root folder gets no second separator") << QByteArray("/") << QByteArray("Blau.qvp") << QList<QByteArray>{"/Blau.qvp"};
    QTest::newRow("no palette selected yet") << QByteArray("Farben") << QByteArray() << QList<QByteArray>{"%T/Farben"};
    // The bytes FF and FE occur in no valid UTF-8, so a detour through QString would lose them.
    // The line break must not split the argument in two.
    QTest::newRow("invalid UTF-8 and a line break") << QByteArray("F\xFF\xFE") << QByteArray("zwei\nZeilen.qvp") << QList<QByteArray>{"%T/F\xFF\xFE/zwei\nZeilen.qvp"};
    // Expects no argument at all. An empty one would be recorded as a lone NUL and read back as
    // one empty element.
    QTest::newRow("neither folder nor palette") << QByteArray() << QByteArray() << QList<QByteArray>{};
    // clang-format on
}

void TestHandoff::parameterText() {
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, palette);
    QFETCH(QList<QByteArray>, expected);
    // Relative names move into the scratch folder; "/" and the empty folder are passed on as they
    // are.
    if (!folder.isEmpty() && !folder.startsWith('/'))
        folder = m_dir->bytePath(folder);
    for (QByteArray& argument : expected)
        argument.replace("%T", bytes(m_dir->path()));
    Verzeichnis = folder;
    PalettenDatei = palette;
    EditorPfad = editor();
    QTest::mouseClick(m_form->ToolButton2, Qt::LeftButton);
    waitForStarts(1);
    QCOMPARE(recordedArgs(), expected);
    // A shell that expanded the name would have created these files, either in the working
    // directory or in the scratch folder.
    QVERIFY(!QFile::exists("pwned") && !QFile::exists("pwned2"));
    QVERIFY(!QFile::exists(m_dir->filePath("pwned")));
    // The start leaves no child of ours behind.
    QCOMPARE(::waitpid(-1, nullptr, WNOHANG), -1);
}

// The second click does not depend on the first editor having ended, and each click gives a start
// of its own.
void TestHandoff::twoClicksTwoStarts() {
    Verzeichnis = bytes(m_dir->path());
    PalettenDatei = "a.qvp";
    EditorPfad = editor();
    // Registered although no box is expected: the text stays empty unless one appears.
    auto seen = answerNextBox();
    QTest::mouseClick(m_form->ToolButton2, Qt::LeftButton);
    QTest::mouseClick(m_form->ToolButton2, Qt::LeftButton);
    waitForStarts(2);
    QCOMPARE(seen->text, QString()); // never asked
    QCOMPARE(m_form->StatusBar1->PanelText(1), QStringLiteral("  Bitte Verzeichnis wählen..."));
}

namespace {

// Filled while the file dialog is open. sidebarShown starts as true, so a dialog that never opened
// fails the check for a hidden sidebar.
struct DialogSeen {
    QString directory;
    QString title;
    QStringList filters;
    QString name;
    bool sidebarShown = true;
};

// Answers the message box, then the file dialog: name, or cancel when empty.
std::shared_ptr<DialogSeen> answerHandoff(std::shared_ptr<BoxSeen> box, const QString& name) {
    // Shared with the handlers, which run during the caller's later click, after this function has
    // returned.
    auto seen = std::make_shared<DialogSeen>();
    // The handler for the file dialog is registered from inside the one for the message box,
    // before OK is clicked, since the dialog follows as soon as the box closes.
    onModal<QMessageBox>([=](QMessageBox* message) {
        record(*message, *box);
        onModal<QFileDialog>([=](QFileDialog* dialog) {
            seen->directory = dialog->directory().absolutePath();
            seen->title = dialog->windowTitle();
            seen->filters = dialog->nameFilters();
            // These object names belong to the widgets of Qt's own file dialog; a native dialog
            // would not have them.
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // Read before setText below replaces it, so this is the name the dialog proposed.
            seen->name = edit->text();
            auto* sidebar = dialog->findChild<QWidget*>(QStringLiteral("sidebar"));
            seen->sidebarShown = sidebar != nullptr && sidebar->isVisible();
            if (name.isEmpty()) {
                dialog->reject();
                return;
            }
            edit->setText(name);
            // accept is protected in QFileDialog, so it is called by name through the meta object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        message->button(QMessageBox::Ok)->click();
    });
    return seen;
}

} // namespace

// EditorPfad is not set here, so the test relies on it being empty after init. One click must then
// ask, store the chosen path and start the editor.
void TestHandoff::firstHandoffAsksThenStarts() {
    Verzeichnis = bytes(m_dir->path());
    PalettenDatei = "Herbst.qvp";
    auto box = std::make_shared<BoxSeen>();
    auto dialog = answerHandoff(box, QFile::decodeName(editor()));
    QTest::mouseClick(m_form->ToolButton2, Qt::LeftButton);
    QCOMPARE(box->title, QStringLiteral("Tintaro Studio Viewer"));
    QCOMPARE(
        box->text,
        QStringLiteral("Der Pfad zu Brelvoria Tintaro Studio wurde bislang nicht angegeben.\r\n\r\n"
                       "Bitte geben Sie den Pfad nun an."));
    QCOMPARE(box->icon, QMessageBox::NoIcon);
    QCOMPARE(box->buttons, QStringList{"OK"});
    QCOMPARE(dialog->title, QStringLiteral("Bitte geben Sie den Pfad zu Tintaro Studio an"));
    QCOMPARE(dialog->filters, QStringList{"Programmdatei (TintaroStudio.exe)"});
    QCOMPARE(dialog->name, QStringLiteral("TintaroStudio.exe"));
    QVERIFY(!dialog->sidebarShown);
    QCOMPARE(EditorPfad, editor());
    waitForStarts(1);
    QCOMPARE(recordedArgs(), QList<QByteArray>{bytes(m_dir->filePath("Herbst.qvp"))});
}

// Cancelling leaves EditorPfad empty, so the second click asks the same question again.
void TestHandoff::cancelledDialogStartsNothing() {
    auto box = std::make_shared<BoxSeen>();
    answerHandoff(box, QString());
    QTest::mouseClick(m_form->ToolButton2, Qt::LeftButton);
    QVERIFY(!box->text.isEmpty());
    QVERIFY(EditorPfad.isEmpty());
    auto again = std::make_shared<BoxSeen>();
    answerHandoff(again, QString());
    QTest::mouseClick(m_form->ToolButton2, Qt::LeftButton);
    QCOMPARE(again->text, box->text); // asked again
    // A detached start would show up late, so the missing log proves something only after a pause.
    QTest::qWait(200);
    QVERIFY(!QFile::exists(startsFile()));
}

// The name is typed without its ending while only TintaroStudio.exe exists, so ".exe" has to be
// added to the stored path. The file is a shell script in spite of its name and starts without
// wine.
void TestHandoff::defaultExtension() {
    writeRecorder(m_dir->filePath("TintaroStudio.exe"), "start");
    auto box = std::make_shared<BoxSeen>();
    answerHandoff(box, m_dir->filePath("TintaroStudio"));
    QTest::mouseClick(m_form->ToolButton2, Qt::LeftButton);
    QCOMPARE(EditorPfad, bytes(m_dir->filePath("TintaroStudio.exe")));
    waitForStarts(1);
}

// The form made by init is closed before the settings are written, so its closing cannot overwrite
// them; the second form then reads them. QVP holds the editor's path. No palette is given, so the
// folder alone is the argument.
void TestHandoff::storedEditorStartsAtOnce() {
    m_form.reset();
    writeFile(QFile::decodeName(SettingsPath()),
              "[Data]\r\nVerzeichnis=" + bytes(m_dir->path()) + "\r\nQVP=" + editor() + "\r\n");
    m_form = openForm();
    auto seen = answerNextBox();
    QTest::mouseClick(m_form->ToolButton2, Qt::LeftButton);
    waitForStarts(1);
    QCOMPARE(seen->text, QString());
    QCOMPARE(recordedArgs(), QList<QByteArray>{bytes(m_dir->path())});
}

namespace {

// The search path for a scope.
struct SearchPathScope {
    explicit SearchPathScope(const QByteArray& path) : old(qgetenv("PATH")) {
        qputenv("PATH", path);
    }
    ~SearchPathScope() { qputenv("PATH", old); }
    QByteArray old;
};

} // namespace

// Logs "wine" where the editor logs "start", so the start log tells which of the two ran. Without
// this call the folder does not exist, and a search path of that folder alone finds no wine.
void TestHandoff::makeWine() {
    QVERIFY(QDir().mkpath(wineFolder()));
    writeRecorder(wineFolder() + "/wine", "wine");
}

// A stand-in program: records each argument, ended by a NUL byte, and its
// start as a line of the start log.
void TestHandoff::writeRecorder(const QString& path, const QByteArray& startLine) {
    // The order matters: empty the argument file, append each argument, log the start last.
    // Whoever sees the log line can read complete arguments. The paths stand in single quotes, so
    // they must not contain one themselves.
    writeFile(path, "#!/bin/sh\n: > '" + bytes(argsFile()) +
                        "'\nfor a in \"$@\"; do printf '%s\\000' \"$a\" >> '" + bytes(argsFile()) +
                        "'; done\necho " + startLine + " >> '" + bytes(startsFile()) + "'\n");
    QVERIFY(::chmod(bytes(path).constData(), 0755) == 0);
}

// Writes a file that starts like a Windows program, in a folder with a blank in its name, with or
// without the run bit.
QByteArray TestHandoff::windowsProgram(bool runBit) {
    const QString exe = m_dir->filePath("Tintaro Studio/TintaroStudio.exe");
    QDir().mkpath(QFileInfo(exe).absolutePath());
    // The literal contains NUL bytes; converted as an ordinary C string it would end after three
    // bytes.
    writeFile(exe, raw("MZ\x90\x00\x03\x00\x00\x00PE\x00\x00"));
    ::chmod(bytes(exe).constData(), runBit ? 0755 : 0644);
    return bytes(exe);
}

void TestHandoff::windowsProgramThroughWine_data() {
    QTest::addColumn<bool>("runBit");
    QTest::addColumn<QByteArray>("parameter");
    // clang-format off
    QTest::newRow("run bit, blanks and umlauts") << true  << QByteArray("/home/u/Meine Farben/Grün.qvp");
    QTest::newRow("no run bit, quotes and $()")  << false << QByteArray("/f/'a' \"b\" $(touch pwned).qvp");
    // Here the parameter goes to StartDetached without a folder in front, so the dash really does
    // lead and must arrive unchanged.
    QTest::newRow("leading dash")                << false << QByteArray("-x.qvp");
    QTest::newRow("invalid UTF-8")               << true  << QByteArray("/f/\xFF\xFE.qvp");
    QTest::newRow("no parameter")                << false << QByteArray();
    // clang-format on
}

// Wine must get the program as its first argument and the parameter, if there is one, as its
// second. The run bit must make no difference.
void TestHandoff::windowsProgramThroughWine() {
    QFETCH(bool, runBit);
    QFETCH(QByteArray, parameter);
    makeWine();
    const QByteArray exe = windowsProgram(runBit);
    const SearchPathScope path(bytes(wineFolder()) + ":" + qgetenv("PATH"));
    // An empty optional means success; a value is the reason for the failure.
    QVERIFY(!StartDetached(exe, parameter).has_value());
    waitForStarts(1);
    // Comparing the whole log also rules out that the program was started directly as well.
    QCOMPARE(readFile(startsFile()), QByteArray("wine\n"));
    QList<QByteArray> expected{exe};
    if (!parameter.isEmpty())
        expected << parameter;
    QCOMPARE(recordedArgs(), expected);
    QVERIFY(!QFile::exists("pwned"));
    QCOMPARE(::waitpid(-1, nullptr, WNOHANG), -1);
}

void TestHandoff::notStartedSaysWhy_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("reason");
    // clang-format off
    QTest::newRow("Windows program, no wine") << "exe" << QByteArray("Wine ist nicht installiert (Paket wine)");
    QTest::newRow("neither runnable nor a Windows program") << "text" << QByteArray("Zugriff verweigert");
    // clang-format on
}

// The same message goes to stderr with a line break and comes back from OpenInEditor without it.
void TestHandoff::notStartedSaysWhy() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, reason);
    QByteArray program = windowsProgram(false);
    if (kind == "text") {
        makeWine(); // there, but never used for a file that is no Windows program
        program = bytes(m_dir->filePath("notes.txt"));
        // Shares only its first letter with the "MZ" of a Windows program, so a check of that
        // letter alone would wrongly send it to wine.
        writeFile(m_dir->filePath("notes.txt"), "MY notes\n");
    }
    // Replaces the search path entirely, so an installed wine cannot be found. In the "exe" row
    // the folder was never made.
    const SearchPathScope path(bytes(wineFolder()));
    StderrCapture capture(m_dir->filePath("stderr.txt"));
    const std::optional<QString> shown = OpenInEditor(program, "/f/a.qvp");
    const QByteArray said = capture.text();
    QCOMPARE(said, program + " kann nicht gestartet werden: " + reason + "\n");
    QCOMPARE(shown, QString::fromUtf8(said.chopped(1)));
    QTest::qWait(100);
    QVERIFY(!QFile::exists(startsFile()));
    QCOMPARE(::waitpid(-1, nullptr, WNOHANG), -1);
}

// Wine can be found here, yet the log must read "start": a file that can run by itself is started
// directly.
void TestHandoff::nativeProgramNeverThroughWine() {
    makeWine();
    const SearchPathScope path(bytes(wineFolder()) + ":" + qgetenv("PATH"));
    QVERIFY(!StartDetached(editor(), "/f/a.qvp").has_value());
    waitForStarts(1);
    QCOMPARE(readFile(startsFile()), QByteArray("start\n"));
    QCOMPARE(recordedArgs(), QList<QByteArray>{"/f/a.qvp"});
}

namespace {

// Fails as fork does, with errno set, since the reason shown to the user depends on it.
pid_t failingFork() {
    errno = EAGAIN;
    return -1;
}

// Fails in the child only: the start's second fork, made there.
pid_t failingSecondFork() {
    // The first call really forks. The child gets its own copy of the counter at 1, so its next
    // call makes it 2 and fails, while the parent's copy stays at 1. The counter is not reset, so
    // this serves a single start per test process.
    static int calls = 0;
    if (++calls == 2) {
        errno = EAGAIN;
        return -1;
    }
    return ::fork();
}

// Installs the replacement and puts the previous function back at the end of the scope, also after
// a failed check.
struct ForkScope {
    explicit ForkScope(ForkFunction fork) : old(SetForkFunctionForTesting(fork)) {}
    ~ForkScope() { SetForkFunctionForTesting(old); }
    ForkFunction old;
};

} // namespace

void TestHandoff::failedStartSaysWhy_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // clang-format off
    QTest::newRow("neither runnable nor a Windows program") << "text"   << "Zugriff verweigert";
    // A folder exists, so it is not treated as a missing editor; only the start itself fails.
    QTest::newRow("a folder")                               << "folder" << "Zugriff verweigert";
    QTest::newRow("Windows program, no wine")               << "exe"    << "Wine ist nicht installiert (Paket wine)";
    QTest::newRow("fork fails")                             << "fork"   << "Zu viele Prozesse";
    QTest::newRow("second fork fails")                      << "fork2"  << "Zu viele Prozesse";
    // clang-format on
}

// Each failure must show an error box, write the same reason to stderr and leave neither a start
// nor a child. With "fork2" the error arises in the child, so it has to be reported back before
// the viewer can show it.
void TestHandoff::failedStartSaysWhy() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QByteArray program = editor();
    if (kind == "text") {
        // Gets no chmod, so it lacks the run bit; were it run after all, it would log a start.
        writeFile(m_dir->filePath("plain.txt"),
                  "#!/bin/sh\necho start >> '" + bytes(startsFile()) + "'\n");
        program = bytes(m_dir->filePath("plain.txt"));
    } else if (kind == "folder") {
        program = bytes(m_dir->path());
    } else if (kind == "exe") {
        program = windowsProgram(false);
    }
    // Optional, because just two rows replace fork; once set, the replacement lasts until the test
    // returns.
    std::optional<ForkScope> fork;
    if (kind == "fork")
        fork.emplace(failingFork);
    if (kind == "fork2")
        fork.emplace(failingSecondFork);
    const SearchPathScope path(bytes(wineFolder())); // no wine there
    EditorPfad = program;
    Verzeichnis = "/f";
    PalettenDatei = "a.qvp";
    StderrCapture capture(m_dir->filePath("stderr.txt"));
    auto box = answerNextBox();
    QTest::mouseClick(m_form->ToolButton2, Qt::LeftButton);
    const QString expected = QFile::decodeName(program) + " kann nicht gestartet werden: " + reason;
    // The box adds a full stop unless the text ends with a bracket: "Zugriff verweigert" becomes
    // "Zugriff verweigert.", while "(Paket wine)" stays as it is. The line on stderr gets no full
    // stop in either case.
    QCOMPARE(box->text, expected.endsWith(')') ? expected : expected + ".");
    QCOMPARE(box->icon, QMessageBox::Critical);
    QCOMPARE(box->title, QStringLiteral("Tintaro Studio Viewer"));
    QCOMPARE(QString::fromUtf8(capture.text()), expected + "\n");
    QCOMPARE(EditorPfad, program); // an existing path is not asked for again
    QTest::qWait(100);
    QVERIFY(!QFile::exists(startsFile()));
    QCOMPARE(::waitpid(-1, nullptr, WNOHANG), -1);
}

void TestHandoff::missingEditorIsAskedAgain_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("dialogFolder"); // empty: the dialog's own choice
    // clang-format off
    QTest::newRow("editor moved away")   << "old/TintaroStudio.exe"  << "old";
    // The link itself exists but its target does not, which has to count as a missing editor.
    QTest::newRow("dangling link")       << "link/TintaroStudio.exe" << "link";
    QTest::newRow("its folder gone too") << "gone/TintaroStudio.exe" << "";
    // clang-format on
}

// The dialog opens in the folder of the stored path if that still exists. "gone" is deliberately
// not created, so there the dialog must open elsewhere.
void TestHandoff::missingEditorIsAskedAgain() {
    QFETCH(QString, stored);
    QFETCH(QString, dialogFolder);
    QVERIFY(QDir(m_dir->path()).mkpath("old") && QDir(m_dir->path()).mkpath("link"));
    QVERIFY(
        QFile::link("/nonexistent/TintaroStudio.exe", m_dir->filePath("link/TintaroStudio.exe")));
    EditorPfad = bytes(m_dir->filePath(stored));
    Verzeichnis = bytes(m_dir->path());
    PalettenDatei = "Herbst.qvp";
    auto box = std::make_shared<BoxSeen>();
    auto dialog = answerHandoff(box, QFile::decodeName(editor()));
    QTest::mouseClick(m_form->ToolButton2, Qt::LeftButton);
    QCOMPARE(box->text, QStringLiteral("Der Pfad zu Brelvoria Tintaro Studio wurde bislang nicht "
                                       "angegeben.\r\n\r\nBitte geben Sie den Pfad nun an."));
    if (!dialogFolder.isEmpty())
        QCOMPARE(dialog->directory, m_dir->filePath(dialogFolder));
    else
        QVERIFY(dialog->directory != m_dir->filePath("gone"));
    QCOMPARE(EditorPfad, editor()); // the new path replaces the old one
    waitForStarts(1);
    QCOMPARE(recordedArgs(), QList<QByteArray>{bytes(m_dir->filePath("Herbst.qvp"))});
}

// The byte E4 on its own is not valid UTF-8, so the decoded name cannot be turned back into the
// real one. The hand-off must still find the file and store its original bytes.
void TestHandoff::editorInLatin1Folder() {
    const QByteArray folder = m_dir->bytePath("Werkzeuge_\xE4");
    // Made with the raw bytes, as a QString could not carry this name.
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    const QByteArray program = folder + "/TintaroStudio.exe";
    writeFileBytes(program, "#!/bin/sh\necho start >> '" + bytes(startsFile()) + "'\n", 0755);
    auto box = std::make_shared<BoxSeen>();
    // Typed as the dialog shows the name: with a replacement character.
    answerHandoff(box, QFile::decodeName(program));
    QTest::mouseClick(m_form->ToolButton2, Qt::LeftButton);
    QCOMPARE(EditorPfad, program);
    waitForStarts(1);
}

void TestHandoff::editorStartsClean() {
    // The viewer ignores SIGXFSZ for its own writes and may hold descriptors
    // without close-on-exec; the editor gets neither.
    PrepareProcessForFileWrites();
    const int leaked = ::open("/dev/null", O_RDONLY); // no O_CLOEXEC
    // Descriptors 0 to 2 are the standard streams, which would prove nothing about a leak.
    QVERIFY(leaked > 2);
    // Ignored signals survive exec, so grep's own status shows what the script inherited; ls does
    // the same for open descriptors. The start line comes last, so both files are complete when
    // the wait ends.
    writeFile(m_dir->filePath("probe.sh"), "#!/bin/sh\ngrep SigIgn /proc/self/status > '" +
                                               bytes(m_dir->filePath("sigign.txt")) +
                                               "'\nls /proc/self/fd > '" +
                                               bytes(m_dir->filePath("fds.txt")) +
                                               "'\necho start >> '" + bytes(startsFile()) + "'\n");
    QVERIFY(::chmod(bytes(m_dir->filePath("probe.sh")).constData(), 0755) == 0);
    EditorPfad = bytes(m_dir->filePath("probe.sh"));
    QTest::mouseClick(m_form->ToolButton2, Qt::LeftButton);
    waitForStarts(1);
    ::close(leaked);
    bool ok = false;
    // "SigIgn:" has seven characters; what follows is a tab and the mask in hexadecimal.
    const quint64 ignored =
        readFile(m_dir->filePath("sigign.txt")).mid(7).trimmed().toULongLong(&ok, 16);
    QVERIFY(ok);
    // Signal n is bit n - 1 of the mask. Where SIGXFSZ is 25 this tests bit 24, the value
    // 0x1000000.
    QCOMPARE(ignored & (quint64(1) << (SIGXFSZ - 1)), quint64(0));
    const QList<QByteArray> fds = readFile(m_dir->filePath("fds.txt")).trimmed().split('\n');
    QVERIFY2(!fds.contains(QByteArray::number(leaked)), readFile(m_dir->filePath("fds.txt")));
}

// Provides the QApplication that the form and dialogs need. The moc output is included below
// because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestHandoff)
#include "tst_handoff.moc"
