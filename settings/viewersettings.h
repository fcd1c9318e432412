#pragma once

#include <QByteArray>

// Where the viewer's settings file is, decided once at start (the first
// call): "tintaroviewer.ini" beside the program file when one is there (an
// administrator's on purpose; on an install for all users only when the
// user may write it); otherwise in the user's configuration folder
// for a program installed for all users (its install left the mark
// kSystemInstallMark beside it), root included; otherwise beside the
// program when the user who runs it can write its folder (a per-user
// install, a build), else in the user's configuration folder.
QByteArray SettingsPath();

// What the rule looks at, and the rule itself.
struct SettingsPlace {
    QByteArray programFolder;   // ending in '/'
    bool fileBeside = false;    // a tintaroviewer.ini is there
    bool fileWritable = false;  // and the user who runs the program may write it
    bool systemInstall = false; // the mark of an install for all users is there
    bool folderWritable = false;
    QByteArray configHome; // $XDG_CONFIG_HOME as set, maybe empty or relative
    QByteArray home;       // $HOME
};
QByteArray SettingsPathIn(const SettingsPlace& place);

// What an install for all users leaves beside the program (the package, or
// cmake --install into a prefix outside the installing user's home).
extern const char kSystemInstallMark[];

struct ViewerSettings {
    QByteArray verzeichnis;
    QByteArray editorPfad;
};

// Empty values where the file, the section or a key is missing.
ViewerSettings ReadSettings(const QByteArray& path);

// Makes the folder that the settings file at path goes into, and its
// parents, where they are missing (mode 0700: they are the user's alone).
// Every writer of the file calls it first; a failure is left to the write.
void MakeSettingsFolder(const QByteArray& path);

// Writes the folder, then the editor path, making the file's folder first
// where it is missing. Raises
// EIniFileException when the file cannot be written; the editor path is then
// not attempted.
void SaveSettings(const QByteArray& path, const ViewerSettings& settings);
