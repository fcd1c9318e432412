#include "compare/comparison.h"

#include "compare/comparewindow.h"
#include "palette/paletteswatches.h"
#include "palette/palettetext.h"
#include "settings/windowplace.h"

#include <QTableWidget>

namespace {

constexpr QByteArrayView kSection = "Vergleich";

CompareWindow::Side sideOf(const QByteArray& name, const Palette& palette) {
    return {PaletteName(name), SwatchesOf(palette)};
}

} // namespace

Comparison::Comparison(QWidget* mainWindow) : QObject(mainWindow), m_mainWindow(mainWindow) {}

CompareWindow* Comparison::Window() const {
    return m_window;
}

void Comparison::Open(const QByteArray& firstName, const Palette& first,
                      const QByteArray& secondName, const Palette& second) {
    if (!m_window) {
        m_window = new CompareWindow(m_mainWindow);
        connect(m_window, &CompareWindow::Closing, this, &Comparison::closing);
        connect(m_window, &CompareWindow::QuitWanted, this, &Comparison::QuitWanted);
        if (const std::optional<QRect> place = KeptWindowPlace(kSection))
            m_window->Apply(*place);
    }
    m_firstName = firstName;
    m_first = first;
    m_secondName = secondName;
    m_window->Show(sideOf(firstName, first), sideOf(secondName, second));
    m_window->Present(m_window->Pairs());
}

void Comparison::Follow(const QByteArray& secondName, const Palette& second) {
    if (m_window && m_window->isVisible() && secondName == m_secondName)
        m_window->Show(sideOf(m_firstName, m_first), sideOf(secondName, second));
}

void Comparison::closing() {
    KeepWindowPlace(kSection, m_window->Place());
}
