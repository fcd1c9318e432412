#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

// The names of the files in a folder whose names end in the suffix, in any
// letter case, hidden ones included; folders are never listed. Names are the
// file system's bytes, in alphabetical order with letter case ignored. A
// folder that is missing or cannot be read lists nothing. An empty folder
// path means the current folder.
std::vector<QByteArray> FindFiles(const QByteArray& folder, QByteArrayView suffix);
