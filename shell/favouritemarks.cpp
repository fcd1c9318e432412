/*
 * Passes each toggle on to the stored favourites and signals Changed whether or not the settings
 * file could be written; only the first failed write of a run opens an error box.
 */
#include "shell/favouritemarks.h"

#include "platform/exception.h"
#include "widgets/application.h"

#include <QWidget>

#include <utility>

FavouriteMarks::FavouriteMarks(QWidget* window, const QByteArray& settingsPath)
    : QObject(window), m_marks(settingsPath) {} // read when first looked at

void FavouriteMarks::Toggle(const QByteArray& folder, const QByteArray& name) {
    if (name.isEmpty())
        return;
    try {
        m_marks.Toggle(folder, name);
    } catch (const EIniFileException& error) {
        emit Changed(); // the mark holds for the run all the same
        // exchange returns the former value: false the first time, true afterwards.
        if (std::exchange(m_told, true))
            return;
        Application::ShowException(
            Application::WithReason(error.Message(), error.Reason()) +
            QStringLiteral(".\nDie Favoriten gelten nur bis zum Programmende"));
        return;
    }
    emit Changed();
}
