/*
 * Keeps a list of folders under numbered keys in one section of the settings file. Reading asks
 * for the whole range of keys at once and drops missing and empty values, so gaps close up while
 * the order stays. Saving numbers the list from 1 again, then empties what a longer list left
 * behind.
 */
#include "settings/collectionsettings.h"

#include "platform/inifile.h"
#include "settings/viewersettings.h"

#include <optional>

namespace {

constexpr QByteArrayView kSection = "Sammlung";
// Keys looked at: more further folders than this no user keeps by hand.
constexpr int kMostFolders = 64;

QByteArray keyOf(int number) {
    return "Ordner" + QByteArray::number(number);
}

} // namespace

std::vector<QByteArray> ReadCollectionFolders(const QByteArray& settingsPath) {
    std::vector<QByteArray> keys;
    for (int i = 1; i <= kMostFolders; ++i)
        keys.push_back(keyOf(i));
    // The views point into the strings of keys, which must stay alive and unchanged until the read
    // is done.
    const std::vector<QByteArrayView> views(keys.begin(), keys.end());
    std::vector<QByteArray> folders;
    for (const std::optional<QByteArray>& value :
         TIniFile(settingsPath).ReadStrings(kSection, views))
        if (value && !value->isEmpty())
            folders.push_back(*value);
    return folders;
}

void SaveCollectionFolders(const QByteArray& settingsPath, const std::vector<QByteArray>& folders) {
    MakeSettingsFolder(settingsPath);
    TIniFile file(settingsPath);
    int number = 0;
    for (const QByteArray& folder : folders)
        file.WriteString(kSection, keyOf(++number), folder);
    // Keys past the list are emptied: a list that shrank reads as it is now.
    std::vector<QByteArray> restKeys;
    for (int i = number + 1; i <= kMostFolders; ++i)
        restKeys.push_back(keyOf(i));
    const std::vector<QByteArrayView> rest(restKeys.begin(), restKeys.end());
    const std::vector<std::optional<QByteArray>> left =
        TIniFile(settingsPath).ReadStrings(kSection, rest);
    // Saving two folders over four leaves number at 2: Ordner3 and Ordner4 are emptied, while keys
    // already missing or empty cost no write.
    for (std::size_t i = 0; i < left.size(); ++i)
        if (left[i] && !left[i]->isEmpty())
            file.WriteString(kSection, restKeys[i], QByteArray());
}
