#pragma once

#include <QByteArray>

// The folder separator of the file system.
char PathSeparator();

// The folder, then one separator (only when both parts are non-empty and the
// folder does not already end in one), then the name.
QByteArray JoinPath(const QByteArray& folder, const QByteArray& name);

// The folder that holds the path's last name: "/" for a name in the root,
// "." for a bare name.
QByteArray FolderOf(const QByteArray& path);

// The folder of the running program file, ending in a separator.
QByteArray ProgramFolder();

class QString;

// The file system's bytes for a path as a dialog shows it or a user types
// it. A name that is no valid UTF-8 (a Latin-1 folder) shows with
// replacement characters, and its text does not encode back; each name that
// is not there as encoded is looked for among its folder's entries by how it
// shows, or as its Latin-1 reading ("Farben_ä" for the bytes "Farben_\xE4"),
// when exactly one entry matches. A path that names nothing comes back
// encoded as given. Relative paths stay relative.
QByteArray PathBytesOf(const QString& shown);

// The same for a file about to be written: its folder is found as above,
// by its bytes, but its own name is encoded as given, never taken for
// another entry that only shows the same (writing there would replace a file
// the user did not name).
QByteArray NewFilePathBytesOf(const QString& shown);

// The path made absolute against the current folder, as bytes: "." names and
// doubled or trailing separators go, anything else (links, "..") stays as
// given.
QByteArray AbsolutePath(const QByteArray& given);
