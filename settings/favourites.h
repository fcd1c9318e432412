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
    void Load();
    bool Contains(const QByteArray& folder, const QByteArray& name) const;
    // The folder's marked names.
    const std::set<QByteArray>& Of(const QByteArray& folder) const;
    // Marks the name, or takes its mark away, and writes that into the
    // settings file. When the file cannot be written the mark stays for
    // the run and the file's error is raised (EIniFileException).
    void Toggle(const QByteArray& folder, const QByteArray& name);

private:
    int slotOf(const QByteArray& folder); // 1-based, made where missing
    void writeFolder(int slot, const QByteArray& folder);

    QByteArray m_path;
    std::map<QByteArray, std::set<QByteArray>> m_marked;
    std::map<QByteArray, int> m_slots; // each folder's number in the file
    // Names as the file orders them within each folder: a removal moves
    // the last one into the gap, so that two writes suffice.
    std::map<QByteArray, std::vector<QByteArray>> m_order;
};
