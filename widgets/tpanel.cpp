#include "widgets/tpanel.h"

#include <utility>

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

void TPanel::SetContentMaker(std::function<void()> make) {
    m_makeContent = std::move(make);
}

void TPanel::EnsureContent() {
    // Taken out first: the maker runs once, also when it looks at the panel.
    if (const std::function<void()> make = std::exchange(m_makeContent, nullptr))
        make();
}

void TPanel::setVisible(bool visible) {
    // Made while the panel is still hidden, the content shows with it.
    if (visible)
        EnsureContent();
    QWidget::setVisible(visible);
}
