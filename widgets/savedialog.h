#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

// Asks where to save a file, with Qt's own file dialog: it opens in the
// folder with the proposed name, adds the suffix to a name typed without
// one, and asks before an existing file is replaced. The chosen path is the
// file system's bytes, also in a folder whose name is no valid text. False
// when the user cancelled.
bool AskSavePath(QWidget* parent, const QString& title, const QString& filter,
                 const QString& suffix, const QByteArray& folder, const QString& proposedName,
                 QByteArray& path);
