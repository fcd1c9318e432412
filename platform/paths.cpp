#include "platform/paths.h"

#include <QCoreApplication>
#include <QFile>

#include <climits>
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
