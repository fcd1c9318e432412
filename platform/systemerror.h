#pragma once

#include <QString>

// The reason behind a system error number, in the viewer's language for the
// errors a user meets (a missing file, a refused write, a full disk), the
// system's own text for any other.
QString SystemErrorText(int error);
