/*
 * Decides where the settings file lies, and reads and writes the two values of its section.
 * SettingsPath gathers the facts from the file system and the environment; SettingsPathIn applies
 * the rule to them and touches neither, so it can be tried with made-up places. Saving makes the
 * file's folder before the first write.
 */
#include "settings/viewersettings.h"

#include "platform/inifile.h"
#include "platform/paths.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

const char kSystemInstallMark[] = TINTARO_SYSTEM_INSTALL_MARK;

namespace {
constexpr QByteArrayView kSection = "Data";
constexpr QByteArrayView kFolderKey = "Verzeichnis";
constexpr QByteArrayView kEditorKey = "QVP";
constexpr QByteArrayView kFileName = "tintaroviewer.ini";
} // namespace

QByteArray SettingsPathIn(const SettingsPlace& place) {
    // On an install for all users, a file beside the program that the user
    // cannot write (one left by a run as root) would lock every save out.
    const bool besideCounts = place.fileBeside && (!place.systemInstall || place.fileWritable);
    if (besideCounts || (place.folderWritable && !place.systemInstall))
        return place.programFolder + kFileName.toByteArray();
    // An empty or relative configHome is passed over for .config in the home folder: home
    // "/home/u" gives "/home/u/.config/tintaroviewer/tintaroviewer.ini".
    const QByteArray config = place.configHome.startsWith('/')
                                  ? place.configHome
                                  : place.home + (place.home.endsWith('/') ? "" : "/") + ".config";
    return config + (config.endsWith('/') ? "" : "/") + "tintaroviewer/" + kFileName.toByteArray();
}

QByteArray SettingsPath() {
    // Worked out by the first call only: a file or variable that changes later does not move the
    // settings within a run.
    static const QByteArray path = [] {
        SettingsPlace place;
        place.programFolder = ProgramFolder();
        const QByteArray beside = place.programFolder + kFileName.toByteArray();
        struct stat st {};
        // lstat counts a symbolic link as there even if its target is missing; access follows the
        // link, so such a file is not writable.
        place.fileBeside = ::lstat(beside.constData(), &st) == 0;
        place.fileWritable = place.fileBeside && ::access(beside.constData(), W_OK) == 0;
        place.systemInstall =
            ::lstat((place.programFolder + kSystemInstallMark).constData(), &st) == 0;
        // The user who runs the program, not its effective one.
        place.folderWritable = ::access(place.programFolder.constData(), W_OK) == 0;
        place.configHome = qgetenv("XDG_CONFIG_HOME");
        place.home = qgetenv("HOME");
        return SettingsPathIn(place);
    }();
    return path;
}

ViewerSettings ReadSettings(const QByteArray& path) {
    const TIniFile ini(path);
    return {ini.ReadString(kSection, kFolderKey, QByteArray()),
            ini.ReadString(kSection, kEditorKey, QByteArray())};
}

void MakeSettingsFolder(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    // No slash, or only the leading one: there is no folder to make.
    if (slash <= 0)
        return;
    const QByteArray folder = path.left(slash);
    struct stat st {};
    // Makes the parents from the top down: for "/a/b/x.ini" first "/a", then "/a/b". Starting at 1
    // skips the root's slash, and EEXIST lets the parents already there pass.
    if (::stat(folder.constData(), &st) != 0 && errno == ENOENT)
        for (qsizetype at = 1; at <= folder.size(); ++at)
            if (at == folder.size() || folder[at] == '/')
                if (::mkdir(folder.left(at).constData(), 0700) != 0 && errno != EEXIST)
                    return; // the write that follows reports why
}

void SaveSettings(const QByteArray& path, const ViewerSettings& settings) {
    MakeSettingsFolder(path);
    TIniFile ini(path);
    ini.WriteString(kSection, kFolderKey, settings.verzeichnis);
    ini.WriteString(kSection, kEditorKey, settings.editorPfad);
}
