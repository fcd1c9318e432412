// One 256 px thumbnail through KDE's thumbnail plugin, in process: the
// plugin loaded as KIO's worker loads it, then create() timed alone (what
// the worker spends in the plugin for each file). Prints the median and the
// slowest in milliseconds, as JSON.
#include <KIO/ThumbnailCreator>
#include <KPluginFactory>
#include <KPluginMetaData>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("thumb.qvp"));
    {
        QFile palette(file);
        if (!palette.open(QIODevice::WriteOnly))
            return 1;
        palette.write("[Palette]\r\n");
        for (int slot = 1; slot <= 16; ++slot)
            palette.write("FarbeGes" + QByteArray::number(slot) + "=1\r\nFarbe" +
                          QByteArray::number(slot) + "=" + QByteArray::number(slot * 0x0F0D0B) +
                          "\r\n");
    }
    const KPluginMetaData metadata(QStringLiteral(TINTARO_KIO_PLUGIN));
    const auto plugin = KPluginFactory::instantiatePlugin<KIO::ThumbnailCreator>(metadata);
    if (!plugin) {
        std::fprintf(stderr, "bm_kiothumbnail: %s\n", qPrintable(plugin.errorString));
        return 1;
    }
    const KIO::ThumbnailRequest request(QUrl::fromLocalFile(file), QSize(256, 256),
                                        QStringLiteral("application/x-tintaro-palette"), 1.0, 0);
    std::vector<double> times;
    for (int run = 0; run < 201; ++run) {
        QElapsedTimer timer;
        timer.start();
        const KIO::ThumbnailResult result = plugin.plugin->create(request);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!result.isValid() || result.image().width() != 256)
            return 1;
    }
    std::sort(times.begin(), times.end());
    std::printf("{\"median_ms\": %.3f, \"slowest_ms\": %.3f}\n", times[times.size() / 2],
                times.back());
    delete plugin.plugin;
    return 0;
}
