// Opening palettes from where they are: the command line (parsed, and the
// real program's options), and drops on the window.
#include "settings/viewersettings.h"
#include "shell/commandline.h"
#include "support/window.h"
#include "widgets/application.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QUrl>

using namespace testsupport;

// The action column is stored by addColumn and read back by QFETCH through Qt's meta-type system,
// which this makes the enum known to.
Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around every data row as well as every test function, so
    // a row starts with a new folder, settings file and form.
    void init();
    void cleanup();

    // Qt Test finds the rows of a test by the name of its slot plus _data; a renamed test has to
    // take its data slot along.
    void parse_data();
    void parse();
    void open_data();
    void open();
    void unreadableFile();
    void programOptions_data();
    void programOptions();
    void settingsPlace_data();
    void settingsPlace();
    void drops_data();
    void drops();

private:
    // Bytes, not QString, so that names which are not valid UTF-8 reach the system calls
    // unchanged. Usable once init() has made m_dir.
    QByteArray path(const QByteArray& name) const { return m_dir->bytePath(name); }
    std::unique_ptr<ScratchDir> m_dir;
    std::unique_ptr<TForm1> m_form;
    // The process's working directory before init() moved it into the scratch folder; cleanup()
    // goes back there.
    QString m_oldCurrent;
};

// The order matters: old settings go first, then the files and the new settings are written, and
// the form is opened last. The error rows of open() expect the form to list the stored folder, so
// that folder and its settings entry have to exist before openForm().
void TestCommandLine::init() {
    removeSettings();
    m_dir = std::make_unique<ScratchDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(::mkdir(path("Farben").constData(), 0755) == 0);
    // The single byte E4 is a Latin-1 letter and no valid UTF-8, so this folder tests that paths
    // are handled as bytes.
    QVERIFY(::mkdir(path("Farben_\xE4").constData(), 0755) == 0);
    QVERIFY(::mkdir(path("leer").constData(), 0755) == 0);
    writeFileBytes(path("Farben/Alpha.qvp"), paletteText({{1, "255"}}));
    writeFileBytes(path("Farben/beta.QVP"), paletteText({{2, "65280"}}));
    // Both notes files hold the same text. What differs between their rows in open_data()
    // therefore comes from the ending of the name alone.
    writeFileBytes(path("Farben/notes.txt"), "kein Farbschema\n");
    writeFileBytes(path("Farben/notes.odt"), "kein Farbschema\n");
    writeFileBytes(path("Farben_\xE4/Gr\xFCn.qvp"), paletteText({{3, "65280"}}));
    // A stored folder, which only a successful open may replace.
    writeFileBytes(SettingsPath(), "[Data]\r\nVerzeichnis=" + path("Farben") + "\r\n");
    m_oldCurrent = QDir::currentPath();
    // The relative paths that open() and unreadableFile() pass on resolve against this folder.
    QDir::setCurrent(m_dir->path());
    m_form = openForm();
}

void TestCommandLine::cleanup() {
    // The form goes while its folder and settings still exist. The settings are removed last, so
    // that anything the closing form writes there does not reach the next row.
    m_form.reset();
    QDir::setCurrent(m_oldCurrent);
    removeSettings();
}

void TestCommandLine::parse_data() {
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QByteArray>("path"); // empty: none
    QTest::addColumn<bool>("overview");
    using A = CommandLine::Action;
    // clang-format off
    QTest::newRow("nothing")             << QList<QByteArray>{}                           << A::Run     << QByteArray() << false;
    QTest::newRow("a folder")            << QList<QByteArray>{"Farben"}                   << A::Run     << QByteArray("Farben") << false;
    // The first path is kept and a second one is no usage error.
    QTest::newRow("two paths")           << QList<QByteArray>{"a.qvp", "b.qvp"}           << A::Run     << QByteArray("a.qvp") << false;
    // Help drops the path given before it, so x is not reported.
    QTest::newRow("--help")              << QList<QByteArray>{"x", "--help"}              << A::Help    << QByteArray() << false;
    QTest::newRow("-h")                  << QList<QByteArray>{"-h"}                       << A::Help    << QByteArray() << false;
    QTest::newRow("--version")           << QList<QByteArray>{"--version"}                << A::Version << QByteArray() << false;
    // Parsing goes on after an unknown option: the action becomes Usage, yet the x behind it is
    // still taken as the path.
    QTest::newRow("unknown option")      << QList<QByteArray>{"--bunt", "x"}              << A::Usage   << QByteArray("x") << false;
    // After -- a leading dash no longer makes an option, the way to open a file whose name begins
    // with one.
    QTest::newRow("a dash name after --") << QList<QByteArray>{"--", "-rot.qvp"}          << A::Run     << QByteArray("-rot.qvp") << false;
    QTest::newRow("invalid UTF-8")       << QList<QByteArray>{"Gr\xFCn.qvp"}              << A::Run     << QByteArray("Gr\xFCn.qvp") << false;
    QTest::newRow("--overview")          << QList<QByteArray>{"--overview"}               << A::Run     << QByteArray() << true;
    QTest::newRow("--overview, a folder") << QList<QByteArray>{"Farben", "--overview"}    << A::Run     << QByteArray("Farben") << true;
    // The same word as two rows above, but behind -- it is a path and leaves the overview flag
    // false.
    QTest::newRow("--overview after --") << QList<QByteArray>{"--", "--overview"}         << A::Run     << QByteArray("--overview") << false;
    // clang-format on
}

void TestCommandLine::parse() {
    // The fetched path hides the member function path() in this test.
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QByteArray, path);
    QFETCH(bool, overview);
    const CommandLine line = ParseCommandLine(arguments);
    QCOMPARE(line.action, action);
    // No path and an empty path compare equal here, as the table writes both as an empty
    // QByteArray.
    QCOMPARE(line.path.value_or(QByteArray()), path);
    QCOMPARE(line.overview, overview);
}

void TestCommandLine::open_data() {
    QTest::addColumn<QByteArray>("given"); // relative ones against the temporary folder
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("selected"); // and shown; empty: none, all covered
    QTest::addColumn<QString>("error");    // the box's text; empty: none
    // Decoded the same way as PalettenDatei is in open(), so the comparison holds whatever the
    // locale makes of the byte FC.
    const QString latin = QFile::decodeName("Gr\xFCn.qvp");
    // clang-format off
    QTest::newRow("folder")              << QByteArray("Farben")           << QStringList{"Alpha.qvp", "beta.QVP"} << ""          << "";
    // The leading ./ and the trailing slash must not change what is listed.
    QTest::newRow("folder with slash")   << QByteArray("./Farben/")        << QStringList{"Alpha.qvp", "beta.QVP"} << ""          << "";
    QTest::newRow("palette")             << QByteArray("Farben/Alpha.qvp") << QStringList{"Alpha.qvp", "beta.QVP"} << "Alpha.qvp" << "";
    QTest::newRow(".QVP")                << QByteArray("Farben/beta.QVP")  << QStringList{"Alpha.qvp", "beta.QVP"} << "beta.QVP"  << "";
    QTest::newRow("Latin-1 names")       << QByteArray("Farben_\xE4/Gr\xFCn.qvp") << QStringList{latin}          << latin       << "";
    // An empty folder is a successful open: the list becomes empty instead of keeping the stored
    // folder's two palettes, and no box appears.
    QTest::newRow("empty folder")        << QByteArray("leer")             << QStringList{}                        << ""          << "";
    // From here on the rows fail, so the list is still that of the stored folder. The message
    // repeats the path as it was given, not made absolute.
    QTest::newRow("missing path")        << QByteArray("fehlt.qvp")        << QStringList{"Alpha.qvp", "beta.QVP"} << ""          << "fehlt.qvp existiert nicht.";
    // The ending .odt is refused as no colour scheme, while .txt in the next row gets the other
    // message, for a file that is no palette inside.
    QTest::newRow("not a palette")       << QByteArray("Farben/notes.odt") << QStringList{"Alpha.qvp", "beta.QVP"} << ""          << "Farben/notes.odt ist kein Farbschema.";
    QTest::newRow("text, no palette")    << QByteArray("Farben/notes.txt") << QStringList{"Alpha.qvp", "beta.QVP"} << ""          << "Farben/notes.txt ist keine Palette.";
    // clang-format on
}

void TestCommandLine::open() {
    QFETCH(QByteArray, given);
    QFETCH(QStringList, listed);
    QFETCH(QString, selected);
    QFETCH(QString, error);
    // Set up before the path is opened, as the box would come up during that call. Its text stays
    // empty when no box appears, which is what the rows without an error compare with.
    auto box = answerNextBox();
    Application::Run([&] { m_form->PfadOeffnen(given); });
    QCOMPARE(box->text, error);
    QCOMPARE(entries(*m_form), listed);
    // A failed open must leave everything as it was: the stored folder is kept and no palette
    // counts as open.
    if (!error.isEmpty()) {
        QCOMPARE(box->icon, QMessageBox::Critical);
        QCOMPARE(Verzeichnis, path("Farben")); // the stored folder stays
        QVERIFY(PalettenDatei.isEmpty());
        return;
    }
    // A negative index means that no row is selected; it is turned into the empty string the table
    // uses for that.
    const int row = m_form->ListBox1->ItemIndex();
    QCOMPARE(row >= 0 ? m_form->ListBox1->Items().text(row) : QString(), selected);
    QCOMPARE(QFile::decodeName(PalettenDatei), selected); // counts for the save at close
    // Opening a folder selects nothing, so all fields stay covered and the status bar asks for a
    // choice. Opening a palette uncovers them and shows its name, after the same two leading
    // blanks.
    if (selected.isEmpty()) {
        QVERIFY(allCovered(*m_form));
        QCOMPARE(m_form->StatusBar1->PanelText(1), QStringLiteral("  Bitte Farbschema wählen..."));
    } else {
        QVERIFY(!allCovered(*m_form));
        QCOMPARE(m_form->StatusBar1->PanelText(1), "  " + selected);
    }
    QVERIFY(Verzeichnis.startsWith('/')); // absolute, as the chooser gives it
}

void TestCommandLine::unreadableFile() {
    // Mode 0 takes the read permission from everybody, the owner included.
    const ModeScope mode(QFile::decodeName(path("Farben/Alpha.qvp")), 0);
    QVERIFY(mode.valid());
    auto box = answerNextBox();
    {
        // Root may read a file whatever its mode, so the open has to run without that privilege
        // for the error to appear. The inner block limits this to the call itself, and the checks
        // run as before.
        const UnprivilegedFiles unprivileged;
        Application::Run([&] { m_form->PfadOeffnen("Farben/Alpha.qvp"); });
    }
    QCOMPARE(box->text,
             QStringLiteral("Farben/Alpha.qvp kann nicht gelesen werden: Zugriff verweigert."));
    QVERIFY(PalettenDatei.isEmpty());
}

// The out column is the beginning of standard output and err a part of standard error, so the
// usage text may grow without a change here.
void TestCommandLine::programOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // clang-format off
    QTest::newRow("--help")         << QStringList{"--help"}    << 0 << "Aufruf: tintaroviewer" << "";
    QTest::newRow("--version")      << QStringList{"--version"} << 0 << "Tintaro Studio Viewer 1.0.3\n" << "";
    // A wrong option ends with status 2 and leaves standard output empty; the complaint and the
    // usage go to standard error.
    QTest::newRow("unknown option") << QStringList{"--bunt"}    << 2 << ""                      << "tintaroviewer: unbekannte Option --bunt\nAufruf: tintaroviewer";
    // clang-format on
}

void TestCommandLine::programOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcess program;
    program.start(QStringLiteral(TINTARO_VIEWER_PROGRAM), arguments);
    // Also false when the program could not be started, so a missing binary fails here and not at
    // the exit code.
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    const QString said = QString::fromUtf8(program.readAllStandardOutput());
    const QString complained = QString::fromUtf8(program.readAllStandardError());
    // An empty expectation demands that nothing at all was printed.
    QVERIFY2(out.isEmpty() ? said.isEmpty() : said.startsWith(out), qPrintable(said));
    // Without an expected error only lines naming the program count as complaints; other output on
    // standard error, such as a warning from Qt, is let through.
    QVERIFY2(err.isEmpty() ? !complained.contains("tintaroviewer") : complained.contains(err),
             qPrintable(complained));
}

void TestCommandLine::settingsPlace_data() {
    QTest::addColumn<bool>("asRoot");
    QTest::addColumn<bool>("fileBeside");
    QTest::addColumn<bool>("systemMark");    // installed for all users
    QTest::addColumn<QString>("configHome"); // "-": unset
    QTest::addColumn<int>("fileMode");       // of the file beside
    QTest::addColumn<QString>("expected");   // "@": the program's folder, "~": HOME
    // A program folder that belongs to root and that others may read, as a
    // system install has it.
    // clang-format off
    QTest::newRow("root, a prefix it owns")          << true  << false << false << "/cfg" << 0644 << "@/tintaroviewer.ini";
    QTest::newRow("writable folder, a file")         << true  << true  << false << "/cfg" << 0644 << "@/tintaroviewer.ini";
    // Without the system mark a file beside the program is used even if the user cannot write to
    // it.
    QTest::newRow("read-only folder, a file beside") << false << true  << false << "/cfg" << 0644 << "@/tintaroviewer.ini";
    QTest::newRow("read-only folder, no file")       << false << false << false << "/cfg" << 0644 << "/cfg/tintaroviewer/tintaroviewer.ini";
    QTest::newRow("no XDG_CONFIG_HOME")              << false << false << false << "-"    << 0644 << "~/.config/tintaroviewer/tintaroviewer.ini";
    // A relative XDG_CONFIG_HOME is treated as if it were unset, so the place falls back to
    // .config in HOME.
    QTest::newRow("a relative XDG_CONFIG_HOME")      << false << false << false << "rel"  << 0644 << "~/.config/tintaroviewer/tintaroviewer.ini";
    // The same user and folder as in the first row, but the mark keeps root's settings out of the
    // program's folder.
    QTest::newRow("root, the package's build")       << true  << false << true  << "-"    << 0644 << "~/.config/tintaroviewer/tintaroviewer.ini";
    QTest::newRow("a user, the package's build")     << false << false << true  << "/cfg" << 0644 << "/cfg/tintaroviewer/tintaroviewer.ini";
    QTest::newRow("root, a file put beside")         << true  << true  << true  << "/cfg" << 0644 << "@/tintaroviewer.ini";
    // With the mark, a file beside counts only for a user who may write to it: with mode 0644 this
    // one goes to /cfg, with 0666 in the next row the file beside is used.
    QTest::newRow("a user, root's file beside")      << false << true  << true  << "/cfg" << 0644 << "/cfg/tintaroviewer/tintaroviewer.ini";
    QTest::newRow("a user, a file beside for all")   << false << true  << true  << "/cfg" << 0666 << "@/tintaroviewer.ini";
    // clang-format on
}

// Where the settings are, as --help says it, for the user who runs the
// program (an unprivileged user where it matters).
void TestCommandLine::settingsPlace() {
    QFETCH(bool, asRoot);
    QFETCH(bool, fileBeside);
    QFETCH(bool, systemMark);
    QFETCH(QString, configHome);
    QFETCH(int, fileMode);
    QFETCH(QString, expected);
    // Root is needed to switch to another user and to own the folder which that user may only
    // read.
    if (::geteuid() != 0)
        QSKIP("needs root to run the program as another user");
    ScratchDir dir;
    // The other user has to be able to enter the scratch folder, or the copied program could not
    // be started.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    const QString folder = dir.filePath("system");
    QVERIFY(QDir().mkpath(folder));
    // A copy, because the program's own folder is what decides: the settings file and the mark
    // have to lie beside the binary that runs.
    QVERIFY(QFile::copy(QStringLiteral(TINTARO_VIEWER_PROGRAM), folder + "/tintaroviewer"));
    if (fileBeside) {
        const QByteArray beside = QFile::encodeName(folder + "/tintaroviewer.ini");
        writeFileBytes(beside, "[Data]\r\n");
        // Set explicitly, since the umask would otherwise take bits from a mode such as 0666.
        QVERIFY(::chmod(beside.constData(), mode_t(fileMode)) == 0);
    }
    if (systemMark)
        writeFileBytes(QFile::encodeName(folder + "/" + kSystemInstallMark), "");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", "/home/jemand");
    // Removed first, so that "-" really means unset and a value from the tester's own session does
    // not get in.
    environment.remove("XDG_CONFIG_HOME");
    if (configHome != "-")
        environment.insert("XDG_CONFIG_HOME", configHome);
    QProcess program;
    program.setProcessEnvironment(environment);
    // For root, takeFirst() below moves the program's path out of the list and leaves --help. For
    // the other user the whole list follows the setpriv options, and setpriv starts the program
    // under id 65534 without extra groups. start() takes the list by reference, so it sees the
    // shortened one whichever argument is evaluated first.
    QStringList arguments{folder + "/tintaroviewer", "--help"};
    if (!asRoot)
        arguments = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + arguments;
    program.start(asRoot ? arguments.takeFirst() : QStringLiteral("setpriv"), arguments);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);
    const QString said = QString::fromUtf8(program.readAllStandardOutput());
    // For example "@/tintaroviewer.ini" becomes the copy's folder followed by /tintaroviewer.ini.
    // The place has to be the last line of the help.
    expected.replace("@", folder).replace("~", "/home/jemand");
    QVERIFY2(said.endsWith("Einstellungen: " + expected + "\n"), qPrintable(said));
}

void TestCommandLine::drops_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("selected");
    // clang-format off
    QTest::newRow("folder")       << "folder"  << true  << "";
    QTest::newRow("palette")      << "palette" << true  << "beta.QVP";
    QTest::newRow("Latin-1 path") << "latin1"  << true  << QFile::decodeName("Gr\xFCn.qvp");
    // The text is the path of an existing folder, yet it is refused because it does not come as a
    // URL.
    QTest::newRow("text")         << "text"    << false << "";
    // Two local URLs are refused as a whole; neither of them is opened.
    QTest::newRow("two files")    << "two"     << false << "";
    QTest::newRow("remote URL")   << "remote"  << false << "";
    // clang-format on
}

void TestCommandLine::drops() {
    QFETCH(QString, kind);
    QFETCH(bool, taken);
    QFETCH(QString, selected);
    const QUrl folder = QUrl::fromLocalFile(m_dir->filePath("leer"));
    const QUrl palette = QUrl::fromLocalFile(m_dir->filePath("Farben/beta.QVP"));
    // The file manager's URL for a Latin-1 name: its bytes percent-encoded.
    const QUrl latin = QUrl::fromEncoded(QUrl::fromLocalFile(m_dir->path()).toEncoded() +
                                         "/Farben_%E4/Gr%FCn.qvp");
    // The events keep only a pointer to the data, so it has to outlive both of them.
    QMimeData data;
    if (kind == "folder")
        data.setUrls({folder});
    else if (kind == "palette")
        data.setUrls({palette});
    else if (kind == "latin1")
        data.setUrls({latin});
    else if (kind == "text")
        data.setText(m_dir->filePath("leer"));
    else if (kind == "two")
        data.setUrls({palette, folder});
    else if (kind == "remote")
        data.setUrls({QUrl("https://example.org/a.qvp")});
    auto box = answerNextBox();
    m_form->ToolButton3->click(); // the help panel is shown: drops work all the same
    QVERIFY(m_form->Panel1->isVisible());
    const QPoint at(300, 200); // over the help panel
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    // Sent straight to the form, which has to answer for the whole window whatever panel lies at
    // that point.
    QApplication::sendEvent(m_form.get(), &enter);
    QCOMPARE(enter.isAccepted(), taken);
    // Refusing the enter event settles it, as Qt delivers no drop to a widget that did not accept
    // the drag.
    if (!taken)
        return;
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(m_form.get(), &drop);
    QVERIFY(drop.isAccepted());
    // Lets the event loop run, so that an opening put off until after the drop, or an error box,
    // has time to come.
    QTest::qWait(50);
    QCOMPARE(box->text, QString());
    if (selected.isEmpty()) {
        // The stored folder was Farben, so this can only become true through the drop.
        QTRY_COMPARE(Verzeichnis, path("leer"));
        QCOMPARE(m_form->ListBox1->Count(), 0);
    } else {
        QTRY_COMPARE(QFile::decodeName(PalettenDatei), selected);
        QVERIFY(!allCovered(*m_form));
    }
}

// Creates the application object that the form's widgets need, then runs the slots. The moc output
// is included below because the class is declared in this source file.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
