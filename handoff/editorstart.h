#pragma once

#include <QByteArray>

// Starts the program as a process of its own, in the viewer's current
// folder, without waiting for it and without a shell: the parameter text
// reaches the program as exactly one argument, byte for byte, or as none
// when it is empty. True when the program could be started; an empty path,
// a missing or a non-executable program start nothing.
bool StartDetached(const QByteArray& program, const QByteArray& parameter);
