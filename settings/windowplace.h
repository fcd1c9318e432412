#pragma once

#include "platform/inifile.h"

#include <QByteArrayView>
#include <QRect>

#include <optional>

// A window's place between runs, as the key "Fenster" of a section of the
// viewer's settings file holds it: "x,y,width,height" (the frame's top
// left corner and the inner size, as the window system takes them back).
// Nothing for a key missing or not of that form.
std::optional<QRect> ReadWindowPlace(const TIniFile& file, QByteArrayView section);
// Raises the profile file's error when the file cannot be written.
void WriteWindowPlace(TIniFile& file, QByteArrayView section, const QRect& place);

// The same in the viewer's settings file (SettingsPath). Keeping never
// fails: a refused write costs nothing but the place.
std::optional<QRect> KeptWindowPlace(QByteArrayView section);
void KeepWindowPlace(QByteArrayView section, const QRect& place) noexcept;
