#pragma once

#include <QByteArray>
#include <QString>

// The platform's modal folder chooser: the caption stands above a tree of
// the file system's folders. A folder argument that names no existing folder
// is emptied first, also when the user then cancels; an existing one is
// selected as the chooser opens. Only existing folders can be confirmed; the
// folder argument then becomes the folder's full absolute path, without a
// trailing separator except for the root, and the result is true.
bool SelectDirectory(const QString& caption, const QString& root, QByteArray& folder);
