#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The platform's modal folder chooser: the caption stands above a tree of
// the file system's folders. A folder argument that names no existing folder
// is emptied first, also when the user then cancels; an existing one is
// selected as the chooser opens. Only existing folders can be confirmed; the
// folder argument then becomes the folder's full absolute path, without a
// trailing separator except for the root, and the result is true.
bool SelectDirectory(const QString& caption, const QString& root, QByteArray& folder);
// The same, with the look at the folder argument made by `folderThere`: true
// or false, or nothing when the storage did not tell in time, which leaves
// the folder argument as it is and opens the chooser without selecting it
// (the file system's tree would ask that storage on the window's thread).
// A path typed into the chooser, its bytes and whether it is a folder, is
// looked at beside the window's thread too, and one that gives no answer
// in time is taken as typed.
bool SelectDirectory(const QString& caption, const QString& root, QByteArray& folder,
                     const std::function<std::optional<bool>(const QByteArray&)>& folderThere);
