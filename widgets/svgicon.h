#pragma once

#include <QIcon>
#include <QString>

// An icon drawn from an SVG file at whatever size and pixel ratio it is
// shown, so that it is sharp on any screen. The file is read when the icon
// is first drawn, not when it is made; where the build drew the icon at the
// size asked for already (beside the SVG, "drawn/NAME-SIZE.argb", raw
// premultiplied ARGB32 pixels), those pixels are taken instead; any other
// size comes from Qt's SVG icon engine (package libqt6svg6), loaded then.
QIcon SvgIcon(const QString& file);
