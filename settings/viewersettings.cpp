#include "settings/viewersettings.h"

#include "platform/inifile.h"
#include "platform/paths.h"

namespace {
constexpr QByteArrayView kSection = "Data";
constexpr QByteArrayView kFolderKey = "Verzeichnis";
constexpr QByteArrayView kEditorKey = "QVP";
} // namespace

QByteArray SettingsPath() {
    return ProgramFolder() + "tintaroviewer.ini";
}

ViewerSettings ReadSettings(const QByteArray& path) {
    const TIniFile ini(path);
    return {ini.ReadString(kSection, kFolderKey, QByteArray()),
            ini.ReadString(kSection, kEditorKey, QByteArray())};
}

void SaveSettings(const QByteArray& path, const ViewerSettings& settings) {
    TIniFile ini(path);
    ini.WriteString(kSection, kFolderKey, settings.verzeichnis);
    ini.WriteString(kSection, kEditorKey, settings.editorPfad);
}
