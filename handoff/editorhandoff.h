#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The editor hand-off's decisions, apart from the window that asks and
// shows: what the editor gets, when to ask for it, and why a start failed.

// The editor's parameter text: the palette's full path, the folder joined
// with the palette's name; the folder alone while no palette was selected.
QByteArray EditorParameter(const QByteArray& folder, const QByteArray& palette);

// Whether the hand-off asks for the editor's program file before it starts
// it: while no path is known, and when the known one names nothing any more
// (the editor was moved or removed), so that the user can give it anew.
bool MustAskForEditor(const QByteArray& editor);

// Where the file dialog that asks for the editor opens: the folder of the
// path known before, when that folder still exists; empty otherwise.
QByteArray EditorSearchFolder(const QByteArray& editor);

// Starts the editor with the parameter text, without waiting for it. When it
// cannot be started: the reason as the user reads it, also written as one
// line to standard error.
std::optional<QString> OpenInEditor(const QByteArray& editor, const QByteArray& parameter);
