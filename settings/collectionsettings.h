#pragma once

#include <QByteArray>

#include <vector>

// The collection's further folders, beside the main window's, kept in the
// section [Sammlung] of the viewer's settings file as Ordner1, Ordner2, …,
// each path written and read as the main folder's is (its bytes as they
// are). A removed folder leaves its key empty; an empty key is skipped.
std::vector<QByteArray> ReadCollectionFolders(const QByteArray& settingsPath);
// Raises the profile file's error when the file cannot be written.
void SaveCollectionFolders(const QByteArray& settingsPath, const std::vector<QByteArray>& folders);
