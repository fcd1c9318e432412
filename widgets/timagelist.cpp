#include "widgets/timagelist.h"

#include <QPainter>
#include <QSvgRenderer>

QPixmap RenderSvg(const QString& source, int size) {
    QSvgRenderer renderer(source);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

TImageList::TImageList(QWidget* parent) : QWidget(parent) {
    setVisible(false);
    setAttribute(Qt::WA_DontShowOnScreen);
}

void TImageList::setSources(const QString& sources) {
    m_sources = sources;
    m_icons.clear();
    for (const QString& source : sources.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        m_icons.emplace_back(RenderSvg(source.trimmed(), 24));
}

QIcon TImageList::icon(int index) const {
    if (index < 0 || index >= Count())
        return {};
    return m_icons[static_cast<std::size_t>(index)];
}
