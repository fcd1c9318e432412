// The thumbnails' system colours: they are drawn without a desktop, so the
// colour mixing resolves them to Windows' standard scheme.
#include "platform/colorvalue.h"
#include "thumbnailer/thumbnail.h"

TColor ColorToRGB(TColor color) {
    return FixedSystemColour(color);
}
