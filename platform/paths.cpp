#include "platform/paths.h"

#include <QCoreApplication>
#include <QFile>

#include <climits>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

char PathSeparator() {
    return '/';
}

QByteArray JoinPath(const QByteArray& folder, const QByteArray& name) {
    if (folder.isEmpty() || name.isEmpty() || folder.endsWith(PathSeparator()))
        return folder + name;
    return folder + PathSeparator() + name;
}

QByteArray ProgramFolder() {
    // The kernel's own bytes for the program's path, whatever they encode.
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length > 0 && length < static_cast<ssize_t>(sizeof buffer)) {
        const QByteArray path(buffer, length);
        return path.left(path.lastIndexOf('/') + 1);
    }
    QByteArray folder = QFile::encodeName(QCoreApplication::applicationDirPath());
    if (!folder.endsWith(PathSeparator()))
        folder += PathSeparator();
    return folder;
}

QByteArray FolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

namespace {

bool exists(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

// The one entry of the folder whose name shows as shown: decoded as the
// dialogs decode it (with replacement characters), or, for a name that is
// no valid UTF-8, read as Latin-1, as a user types it. Empty when none or
// several match.
QByteArray entryShownAs(const QByteArray& folder, const QString& shown) {
    DIR* dir = ::opendir(folder.constData());
    if (dir == nullptr)
        return {};
    QByteArray found;
    int matches = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const QString decoded = QFile::decodeName(name);
        const bool latin1 =
            decoded.contains(QChar::ReplacementCharacter) && QString::fromLatin1(name) == shown;
        if ((decoded == shown || latin1) && ++matches == 1)
            found = name;
    }
    ::closedir(dir);
    return matches == 1 ? found : QByteArray();
}

} // namespace

QByteArray PathBytesOf(const QString& shown) {
    const QByteArray encoded = QFile::encodeName(shown);
    if (shown.isEmpty() || exists(encoded))
        return encoded;
    // Name by name from the start; each found name keeps its own bytes.
    const QStringList names = shown.split(QLatin1Char('/'));
    QByteArray path; // "" for the root's empty first name
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        const QByteArray folder = i == 0 ? QByteArray(".") : path.isEmpty() ? "/" : path;
        QByteArray part = QFile::encodeName(name);
        const auto joined = [&] { return i == 0 ? part : path + '/' + part; };
        if (!name.isEmpty() && !exists(joined()))
            if (const QByteArray found = entryShownAs(folder, name); !found.isEmpty())
                part = found;
        path = joined();
    }
    return exists(path) ? path : encoded;
}

QByteArray NewFilePathBytesOf(const QString& shown) {
    const qsizetype slash = shown.lastIndexOf(QLatin1Char('/'));
    const QByteArray name = QFile::encodeName(shown.mid(slash + 1));
    if (slash < 0)
        return name;
    const QByteArray folder = slash == 0 ? QByteArray("/") : PathBytesOf(shown.left(slash));
    return JoinPath(folder, name);
}

QByteArray AbsolutePath(const QByteArray& given) {
    QByteArray path = given;
    if (!path.startsWith('/')) {
        char buffer[PATH_MAX];
        const QByteArray current = ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
        path = current + '/' + path;
    }
    QByteArray cleaned;
    for (const QByteArray& name : path.split('/')) {
        if (name.isEmpty() || name == ".")
            continue;
        cleaned += '/' + name;
    }
    return cleaned.isEmpty() ? QByteArray("/") : cleaned;
}
