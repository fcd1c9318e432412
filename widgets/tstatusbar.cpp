#include "widgets/tstatusbar.h"

#include <QPainter>
#include <qdrawutil.h>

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
    m_panels.clear();
    for (const QString& width : widths.split(QLatin1Char(','), Qt::SkipEmptyParts))
        m_panels.push_back({width.trimmed().toInt(), QString()});
    update();
}

void TStatusBar::SetPanelText(int panel, const QString& text) {
    m_panels.at(static_cast<std::size_t>(panel)).text = text;
    update(PanelRect(panel));
}

QRect TStatusBar::PanelRect(int panel) const {
    int left = 0;
    for (int i = 0; i < panel; ++i)
        left += m_panels[static_cast<std::size_t>(i)].width;
    const int right = panel + 1 == PanelCount()
                          ? width()
                          : left + m_panels[static_cast<std::size_t>(panel)].width;
    return {left, 0, right - left, height()};
}

void TStatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int i = 0; i < PanelCount(); ++i) {
        const QRect outer = PanelRect(i);
        const QRect frame = outer.adjusted(0, 2, i + 1 == PanelCount() ? 0 : -2, 0);
        qDrawShadePanel(&painter, frame, palette(), true, 1);
        const QRect text = frame.adjusted(2, 1, -2, -1);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(m_panels[static_cast<std::size_t>(i)].text,
                                                  Qt::ElideRight, text.width()));
    }
}
