#pragma once

#include <QIcon>
#include <QString>

// An icon drawn from an SVG file at whatever size and pixel ratio it is
// shown, so that it is sharp on any screen. The file is read when the icon
// is first drawn, not when it is made.
QIcon SvgIcon(const QString& file);
