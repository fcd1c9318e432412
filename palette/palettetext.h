#pragma once

#include "palette/foreignpalette.h"
#include "palette/paletteformat.h"

#include <QByteArray>
#include <QString>

class QMimeData;
class QObject;

// The text forms of a palette that other programs take: a colour's value,
// the palette as lines of text, and a GIMP palette file (.gpl), which GIMP,
// Inkscape, Krita, Aseprite and Scribus read. Colours are given as the
// screen shows them at this moment: a system colour resolved, the low 24
// bits of anything else.

// "#RRGGBB".
QString ColourValue(TColor colour);
// "Rot 255, Grün 0, Blau 0 (#FF0000)", as screen readers say a colour.
QString ColourDescription(TColor colour);
// A colour as a drag or the clipboard carries it: its value as text and the
// colour itself.
QMimeData* ColourData(TColor colour);
// Drags the colour out of `source` (a square of it under the pointer),
// until it is dropped or given up.
void DragColour(QObject* source, TColor colour);

// One line per slot in use, in slot order: "#RRGGBB", a tab, "Farbe n".
// Empty when no slot is in use.
QString PaletteText(const Palette& palette);
// The same of another format's palette: its colours' own names, or
// "Farbe N" by their place.
QString PaletteText(const ForeignPalette& palette);

// The palette's name as a palette file names it: the file name without its
// extension (and without the folders of a path), as valid UTF-8 (bytes
// that are no text replaced).
QString PaletteName(const QByteArray& path);

// A GIMP palette: the header "GIMP Palette", "Name: " the name, "Columns: 4",
// then one line per slot in use, "R G B" right-aligned in three columns, a
// tab and "Farbe n". Lines end in LF.
QByteArray GimpPalette(const Palette& palette, const QString& name);
// The slots in use as another program's palette: the colours as the grid
// draws them, named "Farbe N" after their slots, as in the GIMP file.
ForeignPalette ForeignOf(const Palette& palette, const QString& name);
