#include "kiothumbnail/palettethumbnailcreator.h"

#include "thumbnailer/thumbnail.h"

#include <KPluginFactory>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstring>

K_PLUGIN_CLASS_WITH_JSON(PaletteThumbnailCreator, "palettethumbnail.json")

PaletteThumbnailCreator::PaletteThumbnailCreator(QObject* parent, const QVariantList& arguments)
    : KIO::ThumbnailCreator(parent, arguments) {}

KIO::ThumbnailResult PaletteThumbnailCreator::create(const KIO::ThumbnailRequest& request) {
    // KIO hands a plugin local files (it fetches a remote one first).
    if (!request.url().isLocalFile())
        return KIO::ThumbnailResult::fail();
    // The target size already counts the screen's scale.
    const QSize target = request.targetSize();
    const int size = std::min({target.width(), target.height(), kLargestThumbnail});
    if (size < 1)
        return KIO::ThumbnailResult::fail();
    const QByteArray path = QFile::encodeName(request.url().toLocalFile());
    const ThumbnailRead read = ReadThumbnailFile(path.constData());
    if (!read.Drawable())
        return KIO::ThumbnailResult::fail();
    const Picture picture = ThumbnailOf(read, size);
    // Qt's ARGB32 is the picture's own pixel: one copy, row by row.
    QImage image(size, size, QImage::Format_ARGB32);
    if (image.isNull())
        return KIO::ThumbnailResult::fail();
    for (int y = 0; y < size; ++y)
        std::memcpy(image.scanLine(y), picture.pixels.data() + std::size_t(y) * std::size_t(size),
                    std::size_t(size) * sizeof(Argb));
    return KIO::ThumbnailResult::pass(image);
}

#include "palettethumbnailcreator.moc"
