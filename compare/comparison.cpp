#include "compare/comparison.h"

#include "colourcheck/colourorderchoice.h"
#include "compare/comparewindow.h"
#include "palette/paletteswatches.h"
#include "palette/palettetext.h"
#include "settings/windowplace.h"

#include <QTableWidget>

namespace {

constexpr QByteArrayView kSection = "Vergleich";

} // namespace

Comparison::Comparison(QWidget* mainWindow) : QObject(mainWindow), m_mainWindow(mainWindow) {}

CompareWindow* Comparison::Window() const {
    return m_window;
}

void Comparison::ShareColourOrder(SharedColourOrder* order) {
    m_order = order;
    connect(order, &SharedColourOrder::Changed, this, [this] {
        if (m_window)
            m_window->SetColourOrder(m_order->Order());
    });
}

void Comparison::Open(const QByteArray& firstName, const std::vector<Swatch>& first,
                      const QByteArray& secondName, const std::vector<Swatch>& second) {
    if (!m_window) {
        m_window = new CompareWindow(m_mainWindow);
        if (m_order)
            m_window->SetColourOrder(m_order->Order());
        connect(m_window, &CompareWindow::Closing, this, &Comparison::closing);
        connect(m_window, &CompareWindow::QuitWanted, this, &Comparison::QuitWanted);
        if (const std::optional<QRect> place = KeptWindowPlace(kSection))
            m_window->Apply(*place, *m_mainWindow);
        else
            m_window->PlaceFirst(*m_mainWindow, m_neighbour ? m_neighbour() : nullptr,
                                 QSize(480, 420), QSize(320, 240));
    }
    m_sides = {Side{firstName, first}, Side{secondName, second}};
    show();
    m_window->Present(m_window->Pairs());
}

bool Comparison::isOpen() const {
    return m_window && m_window->isVisible();
}

void Comparison::show() {
    std::array<CompareWindow::Side, 2> sides;
    for (std::size_t k = 0; k < sides.size(); ++k)
        sides[k] = {PaletteName(m_sides[k].name),
                    m_sides[k].gone ? std::vector<Swatch>() : m_sides[k].colours, m_sides[k].gone};
    m_window->Show(sides[0], sides[1]);
}

void Comparison::Follow(const QByteArray& name, const std::vector<Swatch>& colours) {
    if (!isOpen())
        return;
    bool changed = false;
    for (Side& side : m_sides)
        if (side.name == name) {
            side.colours = colours;
            side.gone = false;
            changed = true;
        }
    if (changed)
        show();
}

void Comparison::Gone(const QByteArray& name) {
    if (!isOpen())
        return;
    for (Side& side : m_sides)
        if (side.name == name)
            side.gone = true;
    show();
}

void Comparison::Renamed(const QByteArray& from, const QByteArray& to) {
    if (!isOpen())
        return;
    for (Side& side : m_sides)
        if (side.name == from) {
            side.name = to;
            side.gone = false;
        }
    show();
}

void Comparison::closing() {
    KeepWindowPlace(kSection, m_window->Place());
    emit Ended();
}
