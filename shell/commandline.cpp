/*
 * Turns the program's arguments into a CommandLine, and a path given to the program into the
 * folder or file it opens. Parsing looks only at the words and never at the disk.
 * ResolveOpenTarget then asks the file system, decides between folder, palette of another format
 * and .qvp file, and hands the second kind to otherFormat. A failure comes back as a German
 * message that quotes the path as given, not its absolute form. The usage and version texts are
 * built here too.
 */
#include "shell/commandline.h"

#include "palette/paletteformat.h"
#include "platform/dirsearch.h"
#include "platform/nativefile.h"
#include "platform/paths.h"
#include "platform/systemerror.h"
#include "settings/viewersettings.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

// Goes through the arguments once from left to right. For "--overview a b" the result has the
// overview set and the path "a"; "b" is dropped. An empty argument counts as a path as well, so it
// takes the place of the first one.
CommandLine ParseCommandLine(const QList<QByteArray>& arguments) {
    CommandLine line;
    bool options = true;
    for (const QByteArray& argument : arguments) {
        if (options && argument == "--") {
            // From here on all words are paths: "-- --help" yields the path "--help", and so does
            // a second "--" yield the path "--".
            options = false;
        } else if (options && (argument == "--help" || argument == "-h")) {
            // Returns a fresh result, so a path, the overview or an unknown option met earlier is
            // dropped.
            return {CommandLine::Action::Help, std::nullopt, false, {}};
        } else if (options && argument == "--version") {
            return {CommandLine::Action::Version, std::nullopt, false, {}};
        } else if (options && argument == "--overview") {
            line.overview = true;
        } else if (options && argument.startsWith('-') && argument != "-") {
            // Only the first unknown option is kept for the message. The loop goes on after it, so
            // a later --help or --version still wins.
            if (line.action == CommandLine::Action::Run) {
                line.action = CommandLine::Action::Usage;
                line.unknown = argument;
            }
        } else if (!line.path) {
            line.path = argument;
        }
    }
    return line;
}

QString UsageText() {
    return QStringLiteral(
               "Aufruf: tintaroviewer [--overview] [VERZEICHNIS | DATEI]\n"
               "Zeigt die Farbschemata (.qvp) eines Verzeichnisses; mit einer Datei wird\n"
               "ihr Verzeichnis gezeigt und das Farbschema gewählt. Eine Palette anderer\n"
               "Programme (.gpl, .ase, .aco, .act, .pal, .txt, .hex) zeigt die Übersicht.\n\n"
               "      --overview  mit der Übersicht aller Farbschemata starten\n"
               "  -h, --help      diese Hilfe zeigen und beenden\n"
               "      --version   die Version zeigen und beenden\n\n"
               "Einstellungen: %1\n")
        .arg(QFile::decodeName(SettingsPath()));
}

QString VersionText() {
    return QStringLiteral("Tintaro Studio Viewer %1\n").arg(QStringLiteral(TINTARO_VERSION));
}

namespace {

constexpr QByteArrayView kPaletteSuffix = ".qvp";

QString readError(const QByteArray& given, int error) {
    return QStringLiteral("%1 kann nicht gelesen werden: %2")
        .arg(QFile::decodeName(given), SystemErrorText(error));
}

// A palette of another format is taken only when it reads as one: a .txt
// or .pal of other content is no palette, whatever its name says.
OpenTarget otherFormat(const QByteArray& given, const QByteArray& path, const QByteArray& name) {
    OpenTarget target;
    // Without O_NONBLOCK the open could hang if the name has become a pipe since it was looked at.
    const FileDescriptor file(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid()) {
        target.error = readError(given, errno);
        return target;
    }
    // The size is asked of the open descriptor, so it belongs to the very file that is read, even
    // if the name has since been given to another.
    const std::optional<OpenFileFacts> facts = FactsOfOpenFile(file.get());
    const ForeignRead read = ForeignPaletteOfOpenFile(file.get(), facts ? facts->size : 0, name);
    if (!read.palette) {
        target.error =
            read.reason == kNoPalette
                ? QStringLiteral("%1 ist keine Palette").arg(QFile::decodeName(given))
                : QStringLiteral("%1 ist keine lesbare Palette: %2")
                      .arg(QFile::decodeName(given), QString::fromStdString(read.reason));
        return target;
    }
    target.folder = FolderOf(path);
    target.other = name;
    return target;
}

} // namespace

OpenTarget ResolveOpenTarget(const QByteArray& given) {
    OpenTarget target;
    const QByteArray path = AbsolutePath(given);
    struct stat st {};
    // stat follows links, so a link to a folder counts as a folder. An empty path skips stat,
    // which leaves errno without meaning; the test below therefore asks for emptiness too.
    if (given.isEmpty() || ::stat(path.constData(), &st) != 0) {
        target.error = errno == ENOENT || given.isEmpty()
                           ? QStringLiteral("%1 existiert nicht").arg(QFile::decodeName(given))
                           : readError(given, errno);
        return target;
    }
    if (S_ISDIR(st.st_mode)) {
        // Opening the folder is the test that it can be listed; stat succeeds even on a folder
        // without read permission.
        if (DIR* dir = ::opendir(path.constData())) {
            ::closedir(dir);
            target.folder = path;
        } else {
            target.error = readError(given, errno);
        }
        return target;
    }
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray name = path.mid(slash + 1);
    const std::string_view nameBytes(name.constData(), std::size_t(name.size()));
    if (S_ISREG(st.st_mode) && MayBeForeignPalette(nameBytes))
        return otherFormat(given, path, name);
    // Folders and foreign palettes have left by now. What remains must be a regular file with the
    // palette suffix, so a device or pipe named like one is refused before it is opened.
    if (!S_ISREG(st.st_mode) || !NameEndsWith(name, kPaletteSuffix)) {
        target.error = QStringLiteral("%1 ist kein Farbschema").arg(QFile::decodeName(given));
        return target;
    }
    // Opened only to learn whether it can be read. The content is not checked here, so a damaged
    // .qvp file still becomes a target.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        target.error = readError(given, errno);
        return target;
    }
    ::close(fd);
    target.folder = FolderOf(path);
    target.palette = name;
    return target;
}
