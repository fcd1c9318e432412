#include "settings/favourites.h"

#include "platform/filelock.h"
#include "platform/inifile.h"
#include "platform/intparse.h"
#include "platform/nativefile.h"
#include "settings/viewersettings.h"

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
    take(ReadWholeFile(m_path).value_or(QByteArray()));
}

void Favourites::take(const QByteArray& content) {
    m_loaded = true;
    m_marked.clear();
    m_slots.clear();
    m_order.clear();
    m_folders = 0;
    // The section taken in three passes, however many marks it holds.
    const auto read = [&content](const std::vector<QByteArray>& keys) {
        const std::vector<QByteArrayView> views(keys.begin(), keys.end());
        return TIniFile::ReadStringsOf(content, kSection, views);
    };
    const auto number = [](const std::optional<QByteArray>& value) {
        const QByteArray text = value.value_or(QByteArray());
        return StrToIntDef(std::string_view(text.constData(), std::size_t(text.size())), 0);
    };
    // Each folder and each name needs a line of its own (lines end at CR,
    // LF or both): a count beyond the file's lines is no reason to make
    // room for it.
    const int lines =
        int(std::min<qsizetype>(std::max(content.count('\n'), content.count('\r')) + 1, 1 << 24));
    m_folders = std::clamp(number(read({"Ordner"}).front()), 0, lines);
    std::vector<QByteArray> slotKeys;
    for (int slot = 1; slot <= m_folders; ++slot) {
        slotKeys.push_back(folderKey(slot));
        slotKeys.push_back(countKey(slot));
    }
    const auto slotValues = read(slotKeys);
    std::vector<std::pair<QByteArray, int>> folders; // with their counts, in slot order
    std::vector<QByteArray> nameKeys;
    int namesLeft = lines;
    for (int slot = 1; slot <= m_folders; ++slot) {
        const std::size_t at = std::size_t(slot - 1) * 2;
        const QByteArray folder =
            QByteArray::fromPercentEncoding(slotValues[at].value_or(QByteArray()));
        if (folder.isEmpty() || m_slots.contains(folder))
            continue;
        m_slots[folder] = slot;
        // All folders' names together take no more lines than the file has:
        // counts that lie cost nothing past its size.
        const int count = std::clamp(number(slotValues[at + 1]), 0, namesLeft);
        namesLeft -= count;
        folders.emplace_back(folder, count);
        for (int name = 0; name < count; ++name)
            nameKeys.push_back(nameKey(slot, std::size_t(name)));
    }
    const auto names = read(nameKeys);
    std::size_t next = 0;
    for (const auto& [folder, count] : folders) {
        std::set<QByteArray>& marked = m_marked[folder];
        std::vector<QByteArray>& order = m_order[folder];
        // Every entry at its number, a repeat or a gap too: a change is
        // written to the key that holds the name in the file.
        for (int at = 0; at < count; ++at) {
            const QByteArray name =
                QByteArray::fromPercentEncoding(names[next++].value_or(QByteArray()));
            if (!name.isEmpty())
                marked.insert(name);
            order.push_back(name);
        }
    }
    for (const auto& [change, marked] : m_unsaved)
        mark(change.first, change.second, marked);
}

void Favourites::loadOnce() const {
    // Read when first asked for, not at the program's start: thousands of
    // marks cost the first picture nothing. Reading changes no mark the
    // caller could see before: it is the first look.
    if (!m_loaded)
        const_cast<Favourites*>(this)->Load();
}

bool Favourites::Contains(const QByteArray& folder, const QByteArray& name) const {
    loadOnce();
    const auto found = m_marked.find(folder);
    return found != m_marked.end() && found->second.contains(name);
}

const std::set<QByteArray>& Favourites::Of(const QByteArray& folder) const {
    static const std::set<QByteArray> none;
    loadOnce();
    const auto found = m_marked.find(folder);
    return found != m_marked.end() ? found->second : none;
}

int Favourites::slotOf(const QByteArray& folder) {
    if (const auto found = m_slots.find(folder); found != m_slots.end())
        return found->second;
    int slot = m_folders + 1;
    for (const auto& [known, taken] : m_slots)
        slot = std::max(slot, taken + 1);
    m_slots[folder] = slot;
    return slot;
}

void Favourites::Toggle(const QByteArray& folder, const QByteArray& name) {
    // The change is made to what the file holds now: another viewer on the
    // same file may have marked names, or added folders, since. A file
    // that cannot be read leaves the run's marks as they are. Viewers take
    // turns from the read to the last write (a lock beside the file): one
    // never writes over what another wrote in between.
    MakeSettingsFolder(m_path);
    const ExclusiveFileLock turn(m_path + ".lock");
    if (!TargetExists(m_path))
        take({});
    else if (const std::optional<QByteArray> now = ReadWholeFile(m_path))
        take(*now);
    const bool marking = !Contains(folder, name);
    // The run's mark changes first: one that cannot be written holds for
    // the run, over what the file says.
    m_unsaved[{folder, name}] = marking;
    mark(folder, name, marking);
    writeMark(folder, name, marking);
    m_unsaved.erase({folder, name});
}

void Favourites::mark(const QByteArray& folder, const QByteArray& name, bool marked) {
    if (marked)
        m_marked[folder].insert(name);
    else
        m_marked[folder].erase(name);
}

void Favourites::writeMark(const QByteArray& folder, const QByteArray& name, bool marking) {
    std::vector<QByteArray>& order = m_order[folder];
    const auto found = std::find(order.begin(), order.end(), name);
    if ((found != order.end()) == marking)
        return; // the file says so already
    const bool newFolder = !m_slots.contains(folder);
    const int slot = slotOf(folder);
    MakeSettingsFolder(m_path);
    TIniFile file(m_path);
    if (!marking) {
        // Each entry of the name (a repeat, too) gives way to the last one;
        // from the back, so that the last is never the name.
        for (std::size_t at = order.size(); at-- > 0;) {
            if (order[at] != name)
                continue;
            const std::size_t last = order.size() - 1;
            order[at] = order[last];
            order.pop_back();
            if (at != last)
                file.WriteString(kSection, nameKey(slot, at), encoded(order[at]));
            file.WriteString(kSection, nameKey(slot, last), {});
        }
    } else {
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
