#include "colourcheck/colourcheck.h"

#include "colourcheck/colourcheckwindow.h"
#include "colourcheck/colourorderchoice.h"
#include "colourcheck/marksizechoice.h"
#include "colourcheck/visionchoice.h"
#include "palette/paletteswatches.h"
#include "palette/palettetext.h"
#include "settings/windowplace.h"

#include <QComboBox>

#include <algorithm>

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
    if (m_vision)
        m_window->Choice()->Share(m_vision);
    if (m_order)
        m_window->OrderChoice()->Share(m_order);
    if (m_size)
        m_window->SizeChoice()->Share(m_size);
    if (const std::optional<QRect> place = KeptWindowPlace(kSection))
        m_window->Apply(*place, *m_mainWindow);
    else
        m_window->PlaceFirst(*m_mainWindow, m_neighbour ? m_neighbour() : nullptr, QSize(640, 640),
                             QSize(420, 400));
}

void ColourCheck::Open(const QByteArray& name, const std::vector<Swatch>& colours, Source from) {
    if (!m_window)
        make();
    m_source = from;
    show(name, colours);
    m_window->Present(m_window->VisionCombo());
}

void ColourCheck::Follow(const QByteArray& name, const std::vector<Swatch>& colours, Source from) {
    if (!IsOpen() || from != m_source)
        return;
    if (m_gone && name == m_name && colours.empty())
        return; // the missing file read: still gone
    show(name, colours);
}

void ColourCheck::Gone(const QByteArray& name, Source from) {
    if (!IsOpen() || from != m_source || name != m_name || name.isEmpty())
        return;
    m_gone = true;
    m_window->ShowGone(PaletteName(name));
}

void ColourCheck::show(const QByteArray& name, const std::vector<Swatch>& colours) {
    m_name = name;
    m_gone = false;
    m_window->Show(name.isEmpty() ? QString() : PaletteName(name), colours);
}

void ColourCheck::closing() {
    KeepWindowPlace(kSection, m_window->Place());
}
