#pragma once

#include "palette/paletteformat.h"

#include <QByteArray>
#include <QString>

// The text forms of a palette that other programs take: a colour's value,
// the palette as lines of text, and a GIMP palette file (.gpl), which GIMP,
// Inkscape, Krita, Aseprite and Scribus read. Colours are given as the
// screen shows them at this moment: a system colour resolved, the low 24
// bits of anything else.

// "#RRGGBB".
QString ColourValue(TColor colour);

// One line per slot in use, in slot order: "#RRGGBB", a tab, "Farbe n".
// Empty when no slot is in use.
QString PaletteText(const Palette& palette);

// The palette's name as a palette file names it: the file name without its
// extension, as valid UTF-8 (bytes that are no text replaced).
QString PaletteName(const QByteArray& fileName);

// A GIMP palette: the header "GIMP Palette", "Name: " the name, "Columns: 4",
// then one line per slot in use, "R G B" right-aligned in three columns, a
// tab and "Farbe n". Lines end in LF.
QByteArray GimpPalette(const Palette& palette, const QString& name);
