#pragma once

#include <QString>

#include <exception>
#include <utility>

class QWidget;

namespace Application {

// The application's title: the caption of its error box and message box.
inline const QString Title = QStringLiteral("Tintaro Studio Viewer");

// The application's standard error box: the message, with a full stop added
// when its last character sorts after "."; the error icon; one "OK".
void ShowException(const QString& message);

// The platform's plain message box: modal, no icon, one "OK" that Enter and
// Esc both press, centred on the screen.
void MessageBox(const QString& text);

// The error box of a close that could not save: the message with its
// reason, and the way out. True when the user chose "Ohne Speichern
// beenden"; "Abbrechen", the default (Return and Escape too), keeps the
// window open.
bool AskToQuitUnsaved(const QString& message);

// A message and its reason, as the error boxes show them: "message: reason".
QString WithReason(const QString& message, const QString& reason);

// Runs an event handler: an error it raises ends it and is shown in the
// error box, so that no exception ever reaches the event loop. False when
// the handler ended by an error.
template <class Handler> bool Run(Handler&& handler) noexcept;

void ShowCurrentException() noexcept;

template <class Handler> bool Run(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

} // namespace Application
