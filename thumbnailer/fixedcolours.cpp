// The thumbnailer's system colours: it runs without a desktop (and without
// Qt Gui), so the colour mixing resolves them to Windows' standard scheme.
#include "platform/color.h"
#include "thumbnailer/thumbnail.h"

TColor ColorToRGB(TColor color) {
    return FixedSystemColour(color);
}
