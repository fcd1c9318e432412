#include "colourcheck/colourcheck.h"

#include "colourcheck/colourcheckwindow.h"
#include "palette/paletteswatches.h"
#include "palette/palettetext.h"
#include "settings/windowplace.h"

#include <QComboBox>

namespace {

constexpr QByteArrayView kSection = "Farbpruefung";

} // namespace

ColourCheck::ColourCheck(QWidget* mainWindow) : QObject(mainWindow), m_mainWindow(mainWindow) {}

ColourCheckWindow* ColourCheck::Window() const {
    return m_window;
}

bool ColourCheck::IsOpen() const {
    return m_window && m_window->isVisible();
}

void ColourCheck::make() {
    m_window = new ColourCheckWindow(m_mainWindow);
    connect(m_window, &ColourCheckWindow::Closing, this, &ColourCheck::closing);
    connect(m_window, &ColourCheckWindow::QuitWanted, this, &ColourCheck::QuitWanted);
    if (const std::optional<QRect> place = KeptWindowPlace(kSection))
        m_window->Apply(*place);
}

void ColourCheck::Open(const QByteArray& name, const Palette& palette, Source from) {
    if (!m_window)
        make();
    m_source = from;
    show(name, palette);
    m_window->Present(m_window->VisionCombo());
}

void ColourCheck::Follow(const QByteArray& name, const Palette& palette, Source from) {
    if (IsOpen() && from == m_source)
        show(name, palette);
}

void ColourCheck::show(const QByteArray& name, const Palette& palette) {
    m_window->Show(name.isEmpty() ? QString() : PaletteName(name), SwatchesOf(palette));
}

void ColourCheck::closing() {
    KeepWindowPlace(kSection, m_window->Place());
}
