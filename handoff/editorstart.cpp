/*
 * Joins folder and palette name for the editor and starts it, dropping what the start returns.
 */
#include "handoff/editorstart.h"

#include "platform/paths.h"
#include "platform/processstart.h"

QByteArray EditorParameter(const QByteArray& folder, const QByteArray& palette) {
    return JoinPath(folder, palette);
}

void OpenInEditor(const QByteArray& editor, const QByteArray& parameter) {
    StartDetached(editor, parameter);
}
