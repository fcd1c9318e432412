#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

// How the overview names a palette file of the collection: a file of the
// main window's folder by its own name, as the main list does ("db16.qvp");
// every other file by its whole path, which no such name can be. So the
// main window's names pass through unchanged, and a row of another folder
// can never be taken for one of the main list's.
bool IsPathName(QByteArrayView name);
// The file's path.
QByteArray PathInCollection(const QByteArray& mainFolder, const QByteArray& name);
// The folder that holds the file (the main folder as given for its own
// files) and the file's own name: what favourites and export proposals
// are kept by.
struct FileLocation {
    QByteArray folder;
    QByteArray file;
};
FileLocation LocationInCollection(const QByteArray& mainFolder, const QByteArray& name);
// Where the name's file lies and its own name: "/a/DawnBringer/" and
// "db16.gpl" (an empty folder part for a file of the main folder).
QByteArrayView FolderPart(QByteArrayView name);
QByteArrayView FilePart(QByteArrayView name);

// The folders a collection is made of: the first (the main window's
// folder, or a folder above it that the user chose before) and the
// further ones, each a path without a separator at its end.
struct CollectionPlaces {
    QByteArray mainFolder;
    std::vector<QByteArray> roots; // the first, then the further folders
    bool operator==(const CollectionPlaces&) const = default;
};
// The name as a row shows it: its place from the folder of the collection
// that holds it ("DawnBringer/db16.gpl"), a further folder's with that
// folder's own name first ("Zweiter Ort/Dort drüben.gpl").
QByteArray ShownPlace(QByteArrayView name, const CollectionPlaces& places);
// A folder path without separators at its end ("/" stays).
QByteArray PlainFolder(QByteArray folder);
// Whether the path lies in the folder or is the folder.
bool IsWithin(QByteArrayView path, QByteArrayView folder);
