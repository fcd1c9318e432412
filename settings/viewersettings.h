#pragma once

#include <QByteArray>

// The viewer's settings file: "tintaroviewer.ini" beside the program file,
// formed afresh for every use.
QByteArray SettingsPath();

struct ViewerSettings {
    QByteArray verzeichnis;
    QByteArray editorPfad;
};

// Empty values where the file, the section or a key is missing.
ViewerSettings ReadSettings(const QByteArray& path);

// Writes the folder, then the editor path. Raises EIniFileException when the
// file cannot be written; the editor path is then not attempted.
void SaveSettings(const QByteArray& path, const ViewerSettings& settings);
