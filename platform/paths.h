#pragma once

#include <QByteArray>

// The folder separator of the file system.
char PathSeparator();

// The folder, then one separator (only when both parts are non-empty and the
// folder does not already end in one), then the name.
QByteArray JoinPath(const QByteArray& folder, const QByteArray& name);

// The folder of the running program file, ending in a separator.
QByteArray ProgramFolder();
