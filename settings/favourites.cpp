#include "settings/favourites.h"

#include "platform/inifile.h"

#include <algorithm>
#include <vector>

namespace {

constexpr QByteArrayView kSection = "Favoriten";

// Every byte but letters, digits and "-._~" as %XX (a folder keeps its
// slashes): what the profile file holds is plain ASCII, without blanks at
// its ends, quotes, '=' or line breaks, and comes back byte for byte.
QByteArray encoded(const QByteArray& bytes, const QByteArray& keep = {}) {
    return bytes.toPercentEncoding(keep);
}

QByteArray folderKey(int slot) {
    return "Ordner" + QByteArray::number(slot);
}
QByteArray countKey(int slot) {
    return "Anzahl" + QByteArray::number(slot);
}
QByteArray nameKey(int slot, std::size_t at) {
    return "Name" + QByteArray::number(slot) + '.' + QByteArray::number(qulonglong(at + 1));
}

} // namespace

Favourites::Favourites(QByteArray settingsPath) : m_path(std::move(settingsPath)) {}

void Favourites::Load() {
    m_marked.clear();
    m_slots.clear();
    m_order.clear();
    const TIniFile file(m_path);
    const int folders = file.ReadInteger(kSection, "Ordner", 0);
    for (int slot = 1; slot <= folders; ++slot) {
        const QByteArray folder =
            QByteArray::fromPercentEncoding(file.ReadString(kSection, folderKey(slot), {}));
        if (folder.isEmpty() || m_slots.contains(folder))
            continue;
        m_slots[folder] = slot;
        std::vector<QByteArray>& order = m_order[folder];
        const int count = std::max(0, file.ReadInteger(kSection, countKey(slot), 0));
        std::vector<QByteArray> keys;
        for (int at = 0; at < count; ++at)
            keys.push_back(nameKey(slot, std::size_t(at)));
        const std::vector<QByteArrayView> views(keys.begin(), keys.end());
        for (const std::optional<QByteArray>& value : file.ReadStrings(kSection, views)) {
            const QByteArray name = QByteArray::fromPercentEncoding(value.value_or(QByteArray()));
            if (!name.isEmpty() && m_marked[folder].insert(name).second)
                order.push_back(name);
        }
    }
}

bool Favourites::Contains(const QByteArray& folder, const QByteArray& name) const {
    const auto found = m_marked.find(folder);
    return found != m_marked.end() && found->second.contains(name);
}

const std::set<QByteArray>& Favourites::Of(const QByteArray& folder) const {
    static const std::set<QByteArray> none;
    const auto found = m_marked.find(folder);
    return found != m_marked.end() ? found->second : none;
}

int Favourites::slotOf(const QByteArray& folder) {
    if (const auto found = m_slots.find(folder); found != m_slots.end())
        return found->second;
    int slot = 1;
    for (const auto& [known, taken] : m_slots)
        slot = std::max(slot, taken + 1);
    m_slots[folder] = slot;
    return slot;
}

void Favourites::Toggle(const QByteArray& folder, const QByteArray& name) {
    std::set<QByteArray>& marked = m_marked[folder];
    std::vector<QByteArray>& order = m_order[folder];
    const bool newFolder = !m_slots.contains(folder);
    const int slot = slotOf(folder);
    TIniFile file(m_path);
    // The run's marks change first: a file that cannot be written keeps
    // them for the run.
    if (marked.erase(name) > 0) {
        const auto at = std::find(order.begin(), order.end(), name) - order.begin();
        const std::size_t last = order.size() - 1;
        order[std::size_t(at)] = order[last];
        order.pop_back();
        if (std::size_t(at) != last)
            file.WriteString(kSection, nameKey(slot, std::size_t(at)),
                             encoded(order[std::size_t(at)]));
        file.WriteString(kSection, nameKey(slot, last), {});
    } else {
        marked.insert(name);
        order.push_back(name);
        if (newFolder)
            writeFolder(slot, folder);
        file.WriteString(kSection, nameKey(slot, order.size() - 1), encoded(name));
    }
    file.WriteString(kSection, countKey(slot), QByteArray::number(qulonglong(order.size())));
}

void Favourites::writeFolder(int slot, const QByteArray& folder) {
    TIniFile file(m_path);
    file.WriteString(kSection, folderKey(slot), encoded(folder, "/"));
    file.WriteString(kSection, "Ordner", QByteArray::number(slot)); // the newest is the last
}
