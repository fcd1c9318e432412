#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QWidget;

// Asks where to save a file, with Qt's own file dialog and a choice of
// file types: `filters` ("GIMP-Palette (*.gpl)", …) and their suffixes. It
// opens in the folder on type `chosen` with the proposed name and that
// type's ending, which follows the type chosen; it adds the suffix to a
// name typed without one, and asks before an existing file is replaced.
// The chosen path is the file system's bytes, also in a folder whose name
// is no valid text; `chosen` the type chosen, or the type whose ending
// was typed. A name that would be `avoid` (the file exported, in its own
// folder) is proposed as "name (Export)" instead. False when the user
// cancelled.
bool AskSavePathOfType(QWidget* parent, const QString& title, const QStringList& filters,
                       const QStringList& suffixes, const QByteArray& folder,
                       const QString& proposedBase, int& chosen, QByteArray& path,
                       const QString& avoid = {});
