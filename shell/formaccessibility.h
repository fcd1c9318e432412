#pragma once

#include "platform/color.h"

#include <QString>

class QObject;

// What a screen reader sees of the window: its controls (the stand-ins'
// own roles included) and the swatch grid as 16 slots named "Farbe 1" to
// "Farbe 16" that tell their colour; the 80 shapes behind them are not shown
// one by one.
void InstallAccessibility();


// Tells screen readers that the slot whose inner square this is shows
// another colour, or was covered or uncovered.
void AnnounceSlot(QObject* innerSquare, bool coverChanged);
