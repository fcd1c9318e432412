#pragma once

#include "colour/palettejudgement.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class ColourCheckWindow;
class QWidget;
class SharedColourOrder;
class SharedMarkSize;
class SharedVision;

// "Farben prüfen…": a window of its own, made when first opened, that
// judges a palette and follows it (another choice, a save on disk, its
// deletion) while it is open: the main window's shown palette, or the
// overview's current row, whichever it was opened from last. Its place is kept in the section
// [Farbpruefung] of the viewer's settings file.
class ColourCheck : public QObject {
    Q_OBJECT
public:
    enum class Source { MainWindow, Overview };

    explicit ColourCheck(QWidget* mainWindow);

    // Opens the window (or raises it) on that palette; an empty name: none.
    void Open(const QByteArray& name, const std::vector<Swatch>& colours,
              Source from = Source::MainWindow);
    // The source shows this palette now: the open window follows the
    // source it was opened from.
    void Follow(const QByteArray& name, const std::vector<Swatch>& colours,
                Source from = Source::MainWindow);
    // The palette of that name is gone from the source: the window says so
    // and stays on it (a read of the missing file changes nothing) until
    // the source shows a palette again.
    void Gone(const QByteArray& name, Source from);
    bool IsOpen() const;
    ColourCheckWindow* Window() const;

    // The window it first opens beside, with the main window (when it shows).
    void KeepBeside(std::function<const QWidget*()> neighbour) {
        m_neighbour = std::move(neighbour);
    }

    // The vision its window shows palettes as, shared with the other windows.
    void ShareVision(SharedVision* vision) { m_vision = vision; }
    // The order its swatches show in, shared with the other windows.
    void ShareColourOrder(SharedColourOrder* order) { m_order = order; }
    // The size of the marks it judges for, shared with the overview.
    void ShareMarkSize(SharedMarkSize* size) { m_size = size; }

signals:
    // The user asked to end the program.
    void QuitWanted();

private:
    void make();
    void show(const QByteArray& name, const std::vector<Swatch>& colours);
    void closing();

    QWidget* m_mainWindow;
    std::function<const QWidget*()> m_neighbour;
    SharedVision* m_vision = nullptr;
    SharedColourOrder* m_order = nullptr;
    SharedMarkSize* m_size = nullptr;
    QPointer<ColourCheckWindow> m_window;
    Source m_source = Source::MainWindow;
    QByteArray m_name;   // the palette judged
    bool m_gone = false; // and it is gone
};
