#pragma once

#include <QByteArray>

// The editor's parameter text: the palette's full path, the folder joined
// with the palette's name; the folder alone while no palette was selected.
QByteArray EditorParameter(const QByteArray& folder, const QByteArray& palette);

// Starts the editor with the parameter text, without waiting for it. A start
// that fails is not reported to the window: the user sees no editor come up.
void OpenInEditor(const QByteArray& editor, const QByteArray& parameter);
