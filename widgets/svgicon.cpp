#include "widgets/svgicon.h"

#include <QIconEngine>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QResource>

#include <optional>

namespace {

class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(QString file) : m_file(std::move(file)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // At the device's own pixels, as Qt's icons are painted.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, picture);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        // The usual sizes were drawn at build time, as raw pixels: taking
        // them is quicker than reading and drawing the SVG (or decoding an
        // image file), and gives the same pixels.
        if (size.width() == size.height()) {
            const QResource drawn(drawnFile(size.width()));
            const qint64 bytes = qint64(size.width()) * size.height() * 4;
            if (drawn.isValid() && drawn.size() == bytes &&
                drawn.compressionAlgorithm() == QResource::NoCompression) {
                const QImage pixels(drawn.data(), size.width(), size.height(),
                                    QImage::Format_ARGB32_Premultiplied);
                return QPixmap::fromImage(pixels.copy());
            }
        }
        // Any other size is drawn from the SVG by Qt's SVG icon engine, a
        // plugin loaded the first time it is needed (and at the usual
        // ratios never): the program need not load Qt's SVG library at start.
        if (!m_svg)
            m_svg = QIcon(m_file);
        QPixmap picture = m_svg->pixmap(size, 1.0, QIcon::Normal, QIcon::Off);
        if (picture.size() != size) { // no SVG engine: an empty picture of the size asked
            picture = QPixmap(size);
            picture.fill(Qt::transparent);
        }
        return picture;
    }
    QIconEngine* clone() const override { return new SvgIconEngine(m_file); }
    QString key() const override { return QStringLiteral("TintaroSvgIcon"); }

private:
    // ":/icons/folder.svg" drawn 36 pixels wide is ":/icons/drawn/folder-36.argb".
    QString drawnFile(int size) const {
        const qsizetype slash = m_file.lastIndexOf(QLatin1Char('/'));
        QString name = m_file.mid(slash + 1);
        name.chop(4); // ".svg"
        return m_file.left(slash) + QStringLiteral("/drawn/") + name + QLatin1Char('-') +
               QString::number(size) + QStringLiteral(".argb");
    }

    QString m_file;
    std::optional<QIcon> m_svg;
};

} // namespace

QIcon SvgIcon(const QString& file) {
    return QIcon(new SvgIconEngine(file));
}
