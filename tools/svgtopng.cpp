// Renders an SVG file into a square PNG of the given size, with Qt's SVG
// renderer, for the icon sizes that the install puts into the icon theme;
// or, for a target named .argb, into the raw pixels the program shows.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: svgtopng SOURCE.svg SIZE TARGET.png\n");
        return 2;
    }
    const int size = QByteArray(argv[2]).toInt();
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid() || size <= 0)
        return 1;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    const QString target = QString::fromLocal8Bit(argv[3]);
    if (target.endsWith(QLatin1String(".argb"))) {
        // The pixels as they lie in memory, premultiplied ARGB32: shown
        // without any decoding.
        QFile raw(target);
        const auto size = static_cast<qint64>(image.sizeInBytes());
        return raw.open(QIODevice::WriteOnly) &&
                       raw.write(reinterpret_cast<const char*>(image.constBits()), size) == size
                   ? 0
                   : 1;
    }
    return image.save(target, "PNG") ? 0 : 1;
}
