#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <set>

// The palettes marked as favourites, per folder, by the bytes of their
// names exactly: a name holding '=', ';', '[', a line break or Latin-1
// comes back as it was. They are kept in the section [Favoriten] of the
// viewer's settings file ("Ordner" the number of folders, "OrdnerN" a
// folder, "AnzahlN" its number of names, "NameN.M" the names, each
// percent-encoded), apart from the viewer's own keys. A name marked stays
// marked while its file is gone: a palette renamed by another program
// loses its star, and gets it again when renamed back.
class Favourites {
public:
    explicit Favourites(QByteArray settingsPath);

    // Reads what the settings file holds; nothing where it holds nothing.
    // Done by the first look at the marks where nobody called it.
    void Load();
    bool Contains(const QByteArray& folder, const QByteArray& name) const;
    // The folder's marked names.
    const std::set<QByteArray>& Of(const QByteArray& folder) const;
    // Marks the name, or takes its mark away, in what the settings file
    // holds at that moment (marks of another running viewer included), and
    // writes that into the file. When the file cannot be written the mark stays for
    // the run and the file's error is raised (EIniFileException).
    void Toggle(const QByteArray& folder, const QByteArray& name);

private:
    void loadOnce() const;
    void take(const QByteArray& content); // the marks a file's bytes hold
    void mark(const QByteArray& folder, const QByteArray& name, bool marked);
    void writeMark(const QByteArray& folder, const QByteArray& name, bool marking);
    int slotOf(const QByteArray& folder); // 1-based, made where missing
    void writeFolder(int slot, const QByteArray& folder);

    QByteArray m_path;
    // The run's marks: the file's, with the changes it could not take.
    std::map<QByteArray, std::set<QByteArray>> m_marked;
    std::map<std::pair<QByteArray, QByteArray>, bool> m_unsaved; // folder and name: marked
    // What the file holds: each folder's number, the count of numbers, and
    // the names as the file orders them within each folder (a removal moves
    // the last one into the gap, so that two writes suffice).
    std::map<QByteArray, int> m_slots;
    int m_folders = 0;
    bool m_loaded = false;
    std::map<QByteArray, std::vector<QByteArray>> m_order;
};
