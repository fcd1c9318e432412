#pragma once

#include "platform/dirsearch.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <vector>

// One folder's entries as a walk through a tree takes them: the names of
// its files that the caller wants and its subfolders, each with its
// identity so that a folder reached twice (a link back up, two links to
// one place) can be told. Links are followed; a dangling one is listed as a file when wanted.
// Subfolders whose names start with a dot are left out, as file managers
// hide them. Names are the file system's bytes, in the folder's order.
struct SubfolderEntry {
    QByteArray name;
    FolderIdentity identity;
};
struct FolderEntries {
    bool readable = false; // false: missing, no folder, or no permission
    FolderIdentity identity;
    std::vector<QByteArray> files;
    std::vector<SubfolderEntry> folders;
};
FolderEntries ListFolderEntries(const QByteArray& folder,
                                const std::function<bool(QByteArrayView)>& wanted);
