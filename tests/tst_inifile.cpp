/*
 * Checks TIniFile on real files in a scratch folder: how a key is found, what a value keeps or
 * loses when read and written, and what a refused or interrupted write leaves behind. Tests put
 * exact bytes in a file, open a TIniFile on it and compare; several compare the whole file after a
 * write, so a changed byte elsewhere fails them too. Two tests fork a child, because they need a
 * process that loses its rights, hits a size limit or is killed. One folder serves the whole run,
 * so tests use file names of their own.
 */
#include "platform/exception.h"
#include "platform/inifile.h"
#include "support/files.h"

#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;
using testsupport::bytes;
using testsupport::Deadline;
using testsupport::readFile;
using testsupport::ScratchDir;
using testsupport::Special;
using testsupport::writeFile;

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void examplePalette_data();
    void examplePalette();
    void layoutRules_data();
    void layoutRules();
    void missingFileGivesDefault();
    void valueCutAt2047();
    void hugeSingleLine();

    void writeNewFile();
    void writeExisting_data();
    void writeExisting();
    void writtenValueReadsBack_data();
    void writtenValueReadsBack();
    void lineBreakRefused();
    void permissionsKept();
    void refusedWrites_data();
    void refusedWrites();
    void killedWriterLeavesWholeFile();
    void specialFilesReadAsMissing_data();
    void specialFilesReadAsMissing();
    void writeThroughDanglingLink();
    void nonAsciiNames();
    void newFileTakesUmask();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    ScratchDir m_dir;
};

void TestIniFile::examplePalette_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("inUse");
    QTest::addColumn<int>("colour");
    // clang-format off
    QTest::newRow("1 red") << 1 << 1 << 255;
    QTest::newRow("2 blue") << 2 << 1 << 16711680;
    QTest::newRow("3 empty") << 3 << 0 << 65280;
    // The $ marks hex: 00808080 is 128 * 65536 + 128 * 256 + 128 = 8421504. The -1 beside it comes
    // back as it is, not turned into 1.
    QTest::newRow("4 grey in hex") << 4 << -1 << 8421504;
    QTest::newRow("5 colour missing") << 5 << 1 << 0;
    QTest::newRow("6 missing") << 6 << 0 << 0;
    // With slot 16 the key is FarbeGes16, which begins with the stored FarbeGes1. A match on the
    // beginning alone would return 1 here instead of the default 0.
    QTest::newRow("16 missing") << 16 << 0 << 0;
    // clang-format on
}

void TestIniFile::examplePalette() {
    QFETCH(int, slot);
    QFETCH(int, inUse);
    QFETCH(int, colour);
    writeFile(path("example.qvp"), "[Palette]\r\nFarbeGes1=1\r\nFarbe1=255\r\nFarbeGes2=1\r\n"
                                   "Farbe2=16711680\r\nFarbeGes3=0\r\nFarbe3=65280\r\n"
                                   "FarbeGes4=-1\r\nFarbe4=$00808080\r\nFarbeGes5=1\r\n");
    const TIniFile ini(bytes(path("example.qvp")));
    const QByteArray n = QByteArray::number(slot);
    QCOMPARE(ini.ReadInteger("Palette", "FarbeGes" + n, 0), inUse);
    QCOMPARE(ini.ReadInteger("Palette", "Farbe" + n, 0), colour);
}

void TestIniFile::layoutRules_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("expected");

    // clang-format off
    QTest::newRow("blanks and tabs around names and value") << QByteArray(" \t[ \tPalette\t ]\r\n \t Farbe1 \t=  \t 255 \t\r\n") << QByteArray("Farbe1") << QByteArray("255");
    QTest::newRow("letter case of section and key") << QByteArray("[pALETTE]\r\nfARBE1=7\r\n") << QByteArray("Farbe1") << QByteArray("7");
    // The trimmed value is ""x y "". One pair of quotes comes off, not both, and the blank that
    // the quotes protected stays: "x y ".
    QTest::newRow("double quotes taken off once") << QByteArray("[Palette]\r\nFarbe1= \"\"x y \"\" \r\n") << QByteArray("Farbe1") << QByteArray("\"x y \"");
    QTest::newRow("single quotes taken off") << QByteArray("[Palette]\r\nFarbe1='12'\r\n") << QByteArray("Farbe1") << QByteArray("12");
    QTest::newRow("unlike quotes stay") << QByteArray("[Palette]\r\nFarbe1=\"12'\r\n") << QByteArray("Farbe1") << QByteArray("\"12'");
    QTest::newRow("a lone quote stays") << QByteArray("[Palette]\r\nFarbe1=\"\r\n") << QByteArray("Farbe1") << QByteArray("\"");
    QTest::newRow("header ends at the first bracket") << QByteArray("[Palette] ]extra\r\nFarbe1=3\r\n") << QByteArray("Farbe1") << QByteArray("3");
    QTest::newRow("bracket without end is no header") << QByteArray("[Other]\r\n[Palette\r\nFarbe1=3\r\n") << QByteArray("Farbe1") << QByteArray("<default>");
    // The search gives up where the first Palette section ends, at [X]. Farbe1 in the second one
    // stays unseen, even though the first lacks the key.
    QTest::newRow("only the first section of a name") << QByteArray("[Palette]\r\nA=1\r\n[X]\r\n[Palette]\r\nFarbe1=2\r\n") << QByteArray("Farbe1") << QByteArray("<default>");
    QTest::newRow("first of repeated keys") << QByteArray("[Palette]\r\nFarbe1=1\r\nFarbe1=2\r\n") << QByteArray("Farbe1") << QByteArray("1");
    QTest::newRow("semicolon comment") << QByteArray("[Palette]\r\n  ;Farbe1=5\r\n") << QByteArray("Farbe1") << QByteArray("<default>");
    QTest::newRow("hash is an ordinary character") << QByteArray("[Palette]\r\n#Farbe1=5\r\n") << QByteArray("#Farbe1") << QByteArray("5");
    QTest::newRow("line without equals sign") << QByteArray("[Palette]\r\nFarbe1\r\nFarbe1=4\r\n") << QByteArray("Farbe1") << QByteArray("4");
    QTest::newRow("empty value") << QByteArray("[Palette]\r\nFarbe1=\r\n") << QByteArray("Farbe1") << QByteArray("");
    QTest::newRow("value holds equals signs") << QByteArray("[Palette]\r\nFarbe1=a=b=\r\n") << QByteArray("Farbe1") << QByteArray("a=b=");
    QTest::newRow("LF line ends") << QByteArray("[Palette]\nA=1\nFarbe1=9\n") << QByteArray("Farbe1") << QByteArray("9");
    QTest::newRow("CR line ends") << QByteArray("[Palette]\rA=1\rFarbe1=9\r") << QByteArray("Farbe1") << QByteArray("9");
    QTest::newRow("last line without line end") << QByteArray("[Palette]\r\nFarbe1=9") << QByteArray("Farbe1") << QByteArray("9");
    QTest::newRow("key before any section") << QByteArray("Farbe1=1\r\n[Palette]\r\n") << QByteArray("Farbe1") << QByteArray("<default>");
    QTest::newRow("other section") << QByteArray("[Farben]\r\nFarbe1=1\r\n") << QByteArray("Farbe1") << QByteArray("<default>");
    QTest::newRow("slot number with leading zero is another key") << QByteArray("[Palette]\r\nFarbe01=1\r\n") << QByteArray("Farbe1") << QByteArray("<default>");
    QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF[Palette]\r\nFarbe1=6\r\n") << QByteArray("Farbe1") << QByteArray("6");
    QTest::newRow("UTF-16LE with byte-order mark") << testsupport::utf16File(QStringLiteral("[Palette]\r\nFarbe1=Grün\r\n")) << QByteArray("Farbe1") << QStringLiteral("Grün").toUtf8();
    QTest::newRow("NUL bytes and binary") << testsupport::raw("\x00\x01[\xFF]\x00\n[Palette]\nFarbe1=\x00x\n") << QByteArray("Farbe1") << QByteArray("\x00x", 2);
    QTest::newRow("only a byte-order mark") << QByteArray("\xFF\xFE") << QByteArray("Farbe1") << QByteArray("<default>");
    // clang-format on
}

void TestIniFile::layoutRules() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, expected);
    writeFile(path("rules.qvp"), content);
    const TIniFile ini(bytes(path("rules.qvp")));
    QCOMPARE(ini.ReadString("Palette", key, "<default>"), expected);
    // One reading for several keys finds each as a single read does, in
    // whatever order the keys are asked for.
    const QByteArrayView keys[] = {"FarbeGes1", key, "Farbe", "farbe1", key};
    // The list asks for key twice, for Farbe, which is only the beginning of Farbe1, and for
    // farbe1 in lower case, so one line of the file may have to fill several results. An empty
    // optional stands for a key not found.
    const std::vector<std::optional<QByteArray>> values = ini.ReadStrings("Palette", keys);
    for (std::size_t i = 0; i < std::size(keys); ++i)
        QCOMPARE(values[i].value_or("<default>"), ini.ReadString("Palette", keys[i], "<default>"));
}

void TestIniFile::missingFileGivesDefault() {
    const TIniFile ini(bytes(path("nowhere/missing.qvp")));
    QCOMPARE(ini.ReadString("Palette", "Farbe1", "d"), QByteArray("d"));
    QCOMPARE(ini.ReadInteger("Palette", "Farbe1", 42), 42);
    const TIniFile folder(bytes(m_dir.path()));
    QCOMPARE(folder.ReadInteger("Palette", "Farbe1", 42), 42);
}

void TestIniFile::valueCutAt2047() {
    const QByteArray value(3000, 'v');
    writeFile(path("long.ini"), "[Data]\r\nVerzeichnis=" + value + "\r\n");
    const TIniFile ini(bytes(path("long.ini")));
    QCOMPARE(ini.ReadString("Data", "Verzeichnis", ""), value.left(2047));
}

void TestIniFile::hugeSingleLine() {
    // 100 MB without a line end, then the key: read through, not held.
    QFile file(path("huge.qvp"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("[Palette]\nFarbe1=") == 17);
    const QByteArray block(1 << 20, 'a');
    for (int i = 0; i < 100; ++i)
        QCOMPARE(file.write(block), block.size());
    file.close();
    const TIniFile ini(bytes(path("huge.qvp")));
    QCOMPARE(ini.ReadString("Palette", "Farbe1", ""), QByteArray(2047, 'a'));
    // A key that is absent forces the search through the long line to the end of the file before
    // the default can be given.
    QCOMPARE(ini.ReadInteger("Palette", "FarbeGes1", -5), -5);
}

void TestIniFile::writeNewFile() {
    TIniFile ini(bytes(path("new.ini")));
    ini.WriteString("Data", "Verzeichnis", "C:\\Farben");
    ini.WriteString("Data", "QVP", "C:\\Werkzeuge\\Editor\\TintaroStudio.exe");
    QCOMPARE(readFile(path("new.ini")), QByteArray("[Data]\r\nVerzeichnis=C:\\Farben\r\nQVP=C:"
                                                   "\\Werkzeuge\\Editor\\TintaroStudio.exe\r\n"));
}

// Each row gives the whole file before and after one write into section Data. In the first row
// "verzeichnis = /alt" becomes "verzeichnis =/neu": the text up to the equals sign stays, the rest
// of the line is replaced, its leading blank included, and the LF is kept.
void TestIniFile::writeExisting_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("after");

    // clang-format off
    QTest::newRow("existing key keeps its place, spelling and LF") << QByteArray("; mine\n[Other]\nx=1\n\n[data]\nverzeichnis = /alt\nQVP=/e\n") << QByteArray("Verzeichnis") << QByteArray("/neu") << QByteArray("; mine\n[Other]\nx=1\n\n[data]\nverzeichnis =/neu\nQVP=/e\n");
    // The new key goes behind the last filled line of its section, before the blank line that
    // parts it from Other. It ends in CRLF even in this LF file, and the QVP under Other is left
    // alone.
    QTest::newRow("new key at the end of its section") << QByteArray("[Data]\nVerzeichnis=/a\n\n[Other]\nQVP=x\n") << QByteArray("QVP") << QByteArray("/e") << QByteArray("[Data]\nVerzeichnis=/a\nQVP=/e\r\n\n[Other]\nQVP=x\n");
    // The last line lacks its line end, so one is added first. Otherwise the header would be glued
    // to x=1 and read as part of that value.
    QTest::newRow("new section after a last line without line end") << QByteArray("[Other]\nx=1") << QByteArray("QVP") << QByteArray("/e") << QByteArray("[Other]\nx=1\r\n[Data]\r\nQVP=/e\r\n");
    QTest::newRow("new key after a last line without line end") << QByteArray("[Data]\r\nVerzeichnis=/a") << QByteArray("QVP") << QByteArray("/e") << QByteArray("[Data]\r\nVerzeichnis=/a\r\nQVP=/e\r\n");
    QTest::newRow("empty value keeps the key") << QByteArray("[Data]\r\nVerzeichnis=/a\r\n") << QByteArray("Verzeichnis") << QByteArray() << QByteArray("[Data]\r\nVerzeichnis=\r\n");
    QTest::newRow("UTF-8 byte-order mark stays") << QByteArray("\xEF\xBB\xBF[Data]\r\nQVP=/a\r\n") << QByteArray("QVP") << QByteArray("/b") << QByteArray("\xEF\xBB\xBF[Data]\r\nQVP=/b\r\n");
    // Reading trims blanks and then takes off one pair of quotes, so a value with a blank at its
    // end is stored in quotes to come back whole.
    QTest::newRow("a value that blanks would lose gets quotes") << QByteArray("[Data]\r\n") << QByteArray("Verzeichnis") << QByteArray("/ordner ") << QByteArray("[Data]\r\nVerzeichnis=\"/ordner \"\r\n");
    using testsupport::utf16File;
    QTest::newRow("UTF-16LE stays UTF-16LE") << utf16File(QStringLiteral("[Data]\r\nQVP=alt\r\n")) << QByteArray("Verzeichnis") << QStringLiteral("/Farbwelt/Grün").toUtf8() << utf16File(QStringLiteral("[Data]\r\nQVP=alt\r\nVerzeichnis=/Farbwelt/Grün\r\n"));
    // clang-format on
}

void TestIniFile::writeExisting() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, after);
    writeFile(path("edit.ini"), before);
    TIniFile ini(bytes(path("edit.ini")));
    ini.WriteString("Data", key, value);
    QCOMPARE(readFile(path("edit.ini")), after);
    QCOMPARE(ini.ReadString("Data", key, "<default>"), value);
}

// Runs the same values against a file of plain bytes and one in UTF-16LE. The second is harder:
// bytes that are not valid UTF-8 have no direct UTF-16 form and still must come back unchanged.
void TestIniFile::writtenValueReadsBack_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("utf16");
    // clang-format off
    for (const bool utf16 : {false, true}) {
        const char* file = utf16 ? "UTF-16LE file" : "byte file";
        QTest::addRow("%s: blanks at both ends", file)         << QByteArray("  a b  ") << utf16;
        QTest::addRow("%s: quoted", file)                      << QByteArray("\"quoted\"") << utf16;
        QTest::addRow("%s: single-quoted", file)               << QByteArray("'x'") << utf16;
        QTest::addRow("%s: semicolon and equals", file)        << QByteArray(";a=b") << utf16;
        QTest::addRow("%s: invalid UTF-8", file)               << QByteArray("/tmp/\xFF\xFE name") << utf16;
        QTest::addRow("%s: Latin-1 folder", file)              << QByteArray("/home/u/Farben_\xE4") << utf16;
        QTest::addRow("%s: umlaut and a four-byte sign", file) << QByteArray("/F\xC3\xBCr \xF0\x9F\x8E\xA8") << utf16;
        QTest::addRow("%s: cut sequence at the end", file)     << QByteArray("/a\xE2\x82") << utf16;
        QTest::addRow("%s: overlong and surrogate forms", file) << QByteArray("/\xC0\xAF\xED\xA0\x80") << utf16;
        QTest::addRow("%s: a byte-order mark inside", file)   << QByteArray("e\xEF\xBB\xBF\0u", 6) << utf16;
    }
    // clang-format on
}

void TestIniFile::writtenValueReadsBack() {
    QFETCH(QByteArray, value);
    QFETCH(bool, utf16);
    // Rows share this name. A UTF-16LE file left by an earlier row would keep its encoding through
    // the write, and a byte row must start with no file at all.
    QFile::remove(path("back.ini"));
    if (utf16)
        writeFile(path("back.ini"), testsupport::utf16File(QStringLiteral("[Data]\r\n")));
    TIniFile ini(bytes(path("back.ini")));
    ini.WriteString("Data", "Verzeichnis", value);
    QCOMPARE(ini.ReadString("Data", "Verzeichnis", "<default>"), value);
    QCOMPARE(readFile(path("back.ini")).startsWith("\xFF\xFE"), utf16);
}

void TestIniFile::lineBreakRefused() {
    writeFile(path("break.ini"), "[Data]\r\nVerzeichnis=/a\r\n");
    TIniFile ini(bytes(path("break.ini")));
    bool raised = false;
    try {
        // Written as it is, this value would end the line early and add a section of its own to
        // the file.
        ini.WriteString("Data", "Verzeichnis", "/a\r\n[Evil]\r\nx=1");
    } catch (const EIniFileException& error) {
        raised = true;
        QCOMPARE(error.Message(),
                 QStringLiteral("In %1 kann nicht geschrieben werden").arg(path("break.ini")));
    }
    QVERIFY(raised);
    QCOMPARE(readFile(path("break.ini")), QByteArray("[Data]\r\nVerzeichnis=/a\r\n"));
    try {
        ini.WriteString("Data", "Verzeichnis", "/a\nb");
    } catch (const EIniFileException& error) {
        QCOMPARE(error.Reason(), QStringLiteral("Der Wert enthält einen Zeilenumbruch"));
    }
}

void TestIniFile::permissionsKept() {
    writeFile(path("perm.ini"), "[Data]\r\n");
    // 0640 is set by hand so that it differs from what a usual umask gives a new file (0666
    // without 022 is 0644). A write that replaced the file without carrying over its mode would
    // show.
    QVERIFY(::chmod(bytes(path("perm.ini")).constData(), 0640) == 0);
    TIniFile ini(bytes(path("perm.ini")));
    ini.WriteString("Data", "QVP", "/e");
    struct stat st {};
    QVERIFY(::stat(bytes(path("perm.ini")).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, 0640u);
}

namespace {

enum class Cause { ReadOnlyFile, ReadOnlyFolder, FullDisk };

// Root may write anything: the write runs in a child as an unprivileged user
// or under a file-size limit, causes that root cannot override.
int writeInChild(const QByteArray& file, Cause cause, QByteArray& reason) {
    // The result is the child's exit code: 0 if the write went through, 1 for an
    // EIniFileException, 3 if the rights could not be given up, 100 plus the signal number if it
    // was killed, and -1 if there was no pipe. The pipe carries the reason text, as an exception
    // cannot cross into the parent.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        // In the other branch the group goes before the user: once the user is no longer root, the
        // process may not change its group. A test run that is not root skips this, since file
        // modes bind it already.
        if (cause == Cause::FullDisk) {
            // By default SIGXFSZ would kill the child at the limit. Ignored, it lets the write
            // fail with an error that TIniFile can report.
            std::signal(SIGXFSZ, SIG_IGN);
            // Both limits are 8 bytes, less than the settings text needs, and they hold for files
            // only, so the reason still fits through the pipe.
            const rlimit limit{8, 8};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        } else if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(3);
        }
        try {
            TIniFile ini(file);
            ini.WriteString("Data", "Verzeichnis", QByteArray(200, 'n'));
        } catch (const EIniFileException& error) {
            const QByteArray why = error.Reason().toUtf8();
            [[maybe_unused]] const ssize_t written =
                ::write(pipeFds[1], why.constData(), why.size());
            ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    char buffer[256];
    ssize_t got = 0;
    // The loop ends when read returns 0, which needs every write end closed; that is why the
    // parent closed its own first. Reading before waitpid also keeps a child with much to say from
    // blocking on a full pipe.
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        reason.append(buffer, got);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

} // namespace

void TestIniFile::refusedWrites_data() {
    QTest::addColumn<int>("cause");
    QTest::addColumn<QString>("reason");
    // clang-format off
    QTest::newRow("read-only file")   << int(Cause::ReadOnlyFile)   << "Zugriff verweigert";
    QTest::newRow("read-only folder") << int(Cause::ReadOnlyFolder) << "Zugriff verweigert";
    // The full disk is played by the file-size limit, whose error is EFBIG, so the expected text
    // speaks of a file too large and not of a disk without space.
    QTest::newRow("full disk")        << int(Cause::FullDisk)       << "Datei zu groß";
    // clang-format on
}

void TestIniFile::refusedWrites() {
    QFETCH(int, cause);
    const QString folder = path("refused");
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + "/tintaroviewer.ini";
    const QByteArray before = "; keep me\r\n[Data]\r\nVerzeichnis=/alt\r\nQVP=/e\r\n";
    writeFile(file, before);
    // The child's user must be able to pass through the scratch folder; if it could not, the write
    // would be refused for the wrong reason.
    const testsupport::ModeScope top(m_dir.path(), 0755);
    const bool readOnlyFolder = Cause(cause) == Cause::ReadOnlyFolder;
    // Only the row's own cause is closed: with the file at 0444 the folder stays at 0777, with the
    // folder at 0555 the file stays at 0666. The full-disk row has both open.
    const testsupport::ModeScope folderMode(folder, readOnlyFolder ? 0555 : 0777);
    const testsupport::ModeScope fileMode(file, Cause(cause) == Cause::ReadOnlyFile ? 0444 : 0666);
    QVERIFY(top.valid() && folderMode.valid() && fileMode.valid());

    QFETCH(QString, reason);
    QByteArray said;
    QCOMPARE(writeInChild(bytes(file), Cause(cause), said), 1);
    QCOMPARE(QString::fromUtf8(said), reason);
    QCOMPARE(readFile(file), before);
    // Hidden is in the filter so that a temporary file whose name starts with a dot is counted
    // too.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(),
             1); // no temporary file left
}

void TestIniFile::killedWriterLeavesWholeFile() {
    const QByteArray file = bytes(path("killed.ini"));
    const auto contentWith = [](char fill) {
        return "; head\r\n[Data]\r\nVerzeichnis=" + QByteArray(4 << 20, fill) +
               "\r\n[Tail]\r\nz=1\r\n";
    };
    writeFile(path("killed.ini"), contentWith('a'));
    for (int round = 0; round < 5; ++round) {
        const pid_t child = ::fork();
        if (child == 0) {
            TIniFile ini(file);
            for (int i = 0;; ++i)
                ini.WriteString("Data", "Verzeichnis", QByteArray(4 << 20, i % 2 ? 'a' : 'b'));
        }
        // The waits are 30, 67, 104, 141 and 178 ms, so the kills fall at different points of the
        // writing.
        QTest::qSleep(30 + round * 37);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The raw file is compared, since ReadString would show no more than the first 2047 bytes
        // of the value. It may hold the old or the new content, but no mixture and no part.
        const QByteArray now = readFile(path("killed.ini"));
        QVERIFY2(now == contentWith('a') || now == contentWith('b'),
                 "settings file torn by a kill");
    }
}

void TestIniFile::specialFilesReadAsMissing_data() {
    testsupport::addSpecialRows();
}

void TestIniFile::specialFilesReadAsMissing() {
    QFETCH(int, kind);
    const QString file = path(QStringLiteral("special%1.qvp").arg(kind));
    QVERIFY(testsupport::makeSpecial(file, Special(kind)));
    TIniFile ini(bytes(file));
    {
        // Opening a FIFO, for one, can block until someone writes to it. The braces end this
        // deadline before the write below gets its own.
        const Deadline deadline("reading a special file", 2s);
        QCOMPARE(ini.ReadString("Palette", "FarbeGes1", "<default>"), QByteArray("<default>"));
        QCOMPARE(ini.ReadInteger("Palette", "Farbe1", 7), 7);
    }
    bool refused = false;
    {
        const Deadline deadline("writing a special file", 2s);
        try {
            ini.WriteString("Data", "QVP", "/e");
        } catch (const EIniFileException&) {
            refused = true;
        }
    }
    QVERIFY(refused);
    // Nothing took its place.
    struct stat before {};
    QVERIFY(::lstat(bytes(file).constData(), &before) == 0);
    QVERIFY(!S_ISREG(before.st_mode));
}

void TestIniFile::writeThroughDanglingLink() {
    const QString target = path("elsewhere/real.ini");
    QVERIFY(QDir().mkpath(path("elsewhere")));
    // A relative link target counts from the folder of the link, so this leads to target, which
    // does not exist yet.
    QVERIFY(::symlink("elsewhere/real.ini", bytes(path("link.ini")).constData()) == 0);
    TIniFile ini(bytes(path("link.ini")));
    ini.WriteString("Data", "Verzeichnis", "/farben");
    QCOMPARE(readFile(target), QByteArray("[Data]\r\nVerzeichnis=/farben\r\n"));
    QVERIFY(QFileInfo(path("link.ini")).isSymLink());
    QCOMPARE(ini.ReadString("Data", "Verzeichnis", ""), QByteArray("/farben"));
}

void TestIniFile::nonAsciiNames() {
    TIniFile ini(bytes(path("umlaut.ini")));
    ini.WriteString("Grün", "Schlüssel", "1");
    ini.WriteString("grün", "schlüssel", "2"); // A to Z fold; the rest must match
    QCOMPARE(readFile(path("umlaut.ini")), QByteArray("[Grün]\r\nSchlüssel=2\r\n"));
    // GRüN matches Grün, as only the letters R and N differ in case. GRÜN in the check after it
    // does not: Ü and ü are different bytes and are not folded.
    QCOMPARE(ini.ReadString("GRüN", "SCHLüSSEL", "<default>"), QByteArray("2"));
    QCOMPARE(ini.ReadString("GRÜN", "Schlüssel", "<default>"), QByteArray("<default>"));
}

namespace {

// Sets the process's umask for a scope.
struct UmaskScope {
    explicit UmaskScope(mode_t mask) : old(::umask(mask)) {}
    ~UmaskScope() { ::umask(old); }
    mode_t old;
};

} // namespace

void TestIniFile::newFileTakesUmask() {
    const UmaskScope mask(027);
    TIniFile ini(bytes(path("masked.ini")));
    ini.WriteString("Data", "QVP", "/e");
    struct stat st {};
    QVERIFY(::stat(bytes(path("masked.ini")).constData(), &st) == 0);
    // 0666 without the bits of 027 is 0640.
    QCOMPARE(st.st_mode & 07777, 0640u);
    // The mask can only be read by setting it, so the same 027 is set once more and the old value
    // compared.
    QCOMPARE(::umask(027), mode_t(027)); // the process's umask never changed
}

QTEST_APPLESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
