#include "widgets/timagelist.h"

#include "widgets/svgicon.h"

TImageList::TImageList(QWidget* parent) : QWidget(parent) {
    setVisible(false);
    setAttribute(Qt::WA_DontShowOnScreen);
}

void TImageList::setSources(const QString& sources) {
    m_sources = sources;
    m_icons.clear();
    // Built from the SVG files themselves, the icons are drawn afresh at the
    // size and pixel ratio of wherever they are shown.
    for (const QString& source : sources.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        m_icons.push_back(SvgIcon(source.trimmed()));
}

QIcon TImageList::icon(int index) const {
    if (index < 0 || index >= Count())
        return {};
    return m_icons[static_cast<std::size_t>(index)];
}
