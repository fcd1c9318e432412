#pragma once

#include "colour/palettejudgement.h"
#include "palette/paletteformat.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>

#include <array>

class CompareWindow;
class SharedColourOrder;
class QWidget;

// "Vergleichen mit…": two palettes side by side in a window of its own,
// made when first opened, following both (a save, a rename, a deletion)
// while it is open; its place is kept in the section [Vergleich] of the
// viewer's settings file.
class Comparison : public QObject {
    Q_OBJECT
public:
    explicit Comparison(QWidget* mainWindow);

    // Opens the window (or raises it) on the two palettes, named by their
    // file names.
    void Open(const QByteArray& firstName, const std::vector<Swatch>& first,
              const QByteArray& secondName, const std::vector<Swatch>& second);
    // A palette compared shows this now, is gone, or has another name: the
    // comparison follows both while it is open.
    void Follow(const QByteArray& name, const std::vector<Swatch>& colours);
    void Gone(const QByteArray& name);
    void Renamed(const QByteArray& from, const QByteArray& to);
    CompareWindow* Window() const;

    // The window it first opens beside, with the main window (when it shows).
    // The order its pairs show in, shared with the other windows.
    void ShareColourOrder(SharedColourOrder* order);
    void KeepBeside(std::function<const QWidget*()> neighbour) {
        m_neighbour = std::move(neighbour);
    }

signals:
    void QuitWanted();
    // The window closed: nothing to follow any more.
    void Ended();

private:
    void closing();
    void show();
    bool isOpen() const;

    struct Side {
        QByteArray name;
        std::vector<Swatch> colours;
        bool gone = false;
    };
    QWidget* m_mainWindow;
    std::function<const QWidget*()> m_neighbour;
    QPointer<CompareWindow> m_window;
    SharedColourOrder* m_order = nullptr;
    std::array<Side, 2> m_sides;
};
