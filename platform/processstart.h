#pragma once

#include <QByteArray>

// Starts the program as a process of its own, in the viewer's current
// folder, without waiting for it and without a shell: the parameter text
// reaches the program as exactly one argument, byte for byte, or as none
// when it is empty. A Windows program (a file that starts with "MZ") that
// the kernel cannot run is started through the first "wine" on the search
// path instead, as `wine <program> <parameter>`. True when the program could
// be started; an empty path starts nothing; any other failure writes one
// line naming the program and the reason to standard error.
bool StartDetached(const QByteArray& program, const QByteArray& parameter);
