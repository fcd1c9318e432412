#pragma once

#include <QIcon>
#include <QString>

// An icon drawn from an SVG file at whatever size and pixel ratio it is
// shown, so that it is sharp on any screen. The file is read when the icon
// is first drawn, not when it is made; where the build drew the icon at the
// size asked for already (beside the SVG, "drawn/NAME-SIZE.argb", raw
// premultiplied ARGB32 pixels), those pixels are taken instead.
QIcon SvgIcon(const QString& file);
