#pragma once

#include "platform/colorvalue.h"

#include <QColor>

// What the screen shows for a colour: resolved, then its low 24 bits.
QColor ToQColor(TColor color);

TColor FromQColor(const QColor& color);
