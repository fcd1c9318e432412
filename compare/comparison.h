#pragma once

#include "palette/paletteformat.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

class CompareWindow;
class QWidget;

// "Vergleichen mit…": two palettes side by side in a window of its own,
// made when first opened; its place is kept in the section [Vergleich] of
// the viewer's settings file.
class Comparison : public QObject {
    Q_OBJECT
public:
    explicit Comparison(QWidget* mainWindow);

    // Opens the window (or raises it) on the two palettes, named by their
    // file names.
    void Open(const QByteArray& firstName, const Palette& first, const QByteArray& secondName,
              const Palette& second);
    // The second palette shows this now: the comparison follows it while
    // it is open on that name.
    void Follow(const QByteArray& secondName, const Palette& second);
    CompareWindow* Window() const;

signals:
    void QuitWanted();

private:
    void closing();

    QWidget* m_mainWindow;
    QPointer<CompareWindow> m_window;
    QByteArray m_firstName;
    Palette m_first{};
    QByteArray m_secondName;
};
