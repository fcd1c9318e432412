#include "widgets/svgicon.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QSvgRenderer>

#include <memory>

namespace {

class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(QString file) : m_file(std::move(file)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        renderer().render(painter, rect);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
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
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, picture.rect(), mode, state);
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

    QSvgRenderer& renderer() {
        if (!m_renderer)
            m_renderer = std::make_unique<QSvgRenderer>(m_file);
        return *m_renderer;
    }

    QString m_file;
    std::unique_ptr<QSvgRenderer> m_renderer;
};

} // namespace

QIcon SvgIcon(const QString& file) {
    return QIcon(new SvgIconEngine(file));
}
