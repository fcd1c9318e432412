/*
 * Builds the editor's parameter, decides whether and where to ask for its program file, and starts
 * it. A failed start comes back as a step and a system error; the two become one German reason,
 * which goes to standard error and to the caller.
 */
#include "handoff/editorhandoff.h"

#include "platform/nativefile.h"
#include "platform/paths.h"
#include "platform/processstart.h"
#include "platform/systemerror.h"

#include <QFile>

#include <cstdio>

QByteArray EditorParameter(const QByteArray& folder, const QByteArray& palette) {
    return JoinPath(folder, palette);
}

bool MustAskForEditor(const QByteArray& editor) {
    return editor.isEmpty() || !TargetExists(editor);
}

QByteArray EditorSearchFolder(const QByteArray& editor) {
    // A bare program name has no folder of its own to open the dialog on.
    if (!editor.contains(PathSeparator()))
        return {};
    const QByteArray folder = FolderOf(editor);
    return FolderExists(folder) ? folder : QByteArray();
}

namespace {

QString reasonOf(const StartFailure& failure) {
    switch (failure.step) {
    case StartFailure::Step::NoWine:
        return QStringLiteral("Wine ist nicht installiert (Paket wine)");
    case StartFailure::Step::RunThroughWine:
        return QStringLiteral("Wine: ") + SystemErrorText(failure.error);
    // Both steps concern the program itself, so the system's text stands without a prefix.
    case StartFailure::Step::Prepare:
    case StartFailure::Step::Run:
        break;
    }
    return SystemErrorText(failure.error);
}

} // namespace

std::optional<QString> OpenInEditor(const QByteArray& editor, const QByteArray& parameter) {
    if (editor.isEmpty())
        return std::nullopt; // the user cancelled the question: nothing to start, nothing to say
    const std::optional<StartFailure> failure = StartDetached(editor, parameter);
    if (!failure)
        return std::nullopt;
    const QString reason = reasonOf(*failure);
    // Standard error keeps the line for whoever started the viewer from a terminal.
    std::fprintf(stderr, "%s kann nicht gestartet werden: %s\n", editor.constData(),
                 reason.toUtf8().constData());
    std::fflush(stderr);
    // The window gets the path decoded to a QString, while the line above writes its raw bytes.
    return QFile::decodeName(editor) + QStringLiteral(" kann nicht gestartet werden: ") + reason;
}
