#pragma once

#include "settings/favourites.h"

#include <QByteArray>
#include <QObject>

class QWidget;

// The stars of the main window and the overview: marks a palette or takes
// its mark away, kept in the settings file. A settings file that cannot be
// written keeps the marks for the run and says so once, in an error box.
class FavouriteMarks : public QObject {
    Q_OBJECT
public:
    FavouriteMarks(QWidget* window, const QByteArray& settingsPath);

    const Favourites& Marks() const { return m_marks; }
    bool IsMarked(const QByteArray& folder, const QByteArray& name) const {
        return m_marks.Contains(folder, name);
    }
    void Toggle(const QByteArray& folder, const QByteArray& name);

signals:
    void Changed();

private:
    Favourites m_marks;
    bool m_told = false; // that they cannot be written
};
