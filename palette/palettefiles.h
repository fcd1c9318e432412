#pragma once

#include "platform/dirsearch.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <span>

// The files a listing takes: the editor's palettes (.qvp), which the list
// shows, and the files that may hold a palette of another format, which
// only the overview shows.
std::span<const QByteArrayView> PaletteFileEndings();
bool IsEditorPaletteName(QByteArrayView name);
bool IsPaletteFileName(QByteArrayView name);
// The editor's palettes among the names.
QList<QByteArray> EditorPalettes(const QList<QByteArray>& names);

// A listing's names parted into the editor's palettes and the others, each
// in the listing's order.
struct PartedNames {
    NameList editor;
    NameList others;
};
PartedNames PartNames(NameList names);
