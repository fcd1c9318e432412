/*
 * Lays out and paints a row of sunken text panels described by a comma-separated list of widths.
 * Setting the list replaces every label, and both that step and a resize end in placePanels, which
 * takes each label's geometry from PanelRect. Panel indexes count from zero, and at() throws
 * std::out_of_range for one outside the list.
 */
#include "widgets/tstatusbar.h"

#include <QPainter>
#include <qdrawutil.h>

TStatusPanel::TStatusPanel(bool last, QWidget* parent) : QLabel(parent), m_last(last) {}

void TStatusPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The gap between two panels belongs to the left one.
    const QRect frame = rect().adjusted(0, 2, m_last ? 0 : -2, 0);
    qDrawShadePanel(&painter, frame, palette(), true, 1);
    const QRect textArea = frame.adjusted(2, 1, -2, -1);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textArea.width()));
}

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

QString TStatusBar::PanelWidths() const {
    QStringList widths;
    for (const Panel& panel : m_panels)
        widths << QString::number(panel.width);
    return widths.join(QLatin1Char(','));
}

void TStatusBar::setPanelWidths(const QString& widths) {
    for (const Panel& panel : m_panels)
        delete panel.label;
    m_panels.clear();
    const QStringList declared = widths.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& width : declared) {
        // Tested before the push, hence the + 1: with three widths, the third sees size 2 and
        // becomes the last.
        const bool last = m_panels.size() + 1 == static_cast<std::size_t>(declared.size());
        m_panels.push_back({width.trimmed().toInt(), new TStatusPanel(last, this)});
    }
    placePanels();
}

void TStatusBar::SetPanelText(int panel, const QString& text) {
    at(panel).label->setText(text);
}

QRect TStatusBar::PanelRect(int panel) const {
    int left = 0;
    for (int i = 0; i < panel; ++i)
        left += at(i).width;
    // With widths 100,50 in a bar 400 wide, panel 1 spans 100 to 400, its declared 50 unused.
    const int right = panel + 1 == PanelCount() ? width() : left + at(panel).width;
    return {left, 0, right - left, height()};
}

void TStatusBar::resizeEvent(QResizeEvent*) {
    placePanels();
}

void TStatusBar::placePanels() {
    for (int i = 0; i < PanelCount(); ++i)
        at(i).label->setGeometry(PanelRect(i));
}
