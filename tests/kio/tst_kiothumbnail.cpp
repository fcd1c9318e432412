// KDE's thumbnail plugin as Dolphin reaches it: a KIO::PreviewJob that
// starts KIO's thumbnail worker, which loads the plugin by its id. Its
// pictures against the thumbnailer's, pixel for pixel. Runs headless, in a
// private home (a fresh thumbnail cache, the palettes' type registered
// there); the plugin from QT_PLUGIN_PATH, else where KIO looks for it.
#include <KFileItem>
#include <KIO/PreviewJob>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kPlugin = QStringLiteral("tintaropalettethumbnail");

// Each step that could hang waits this long at most.
constexpr int kDeadline = 30000;

QByteArray paletteText(const QList<QPair<int, QByteArray>>& slots_) {
    QByteArray text = "[Palette]\r\n";
    for (const auto& [slot, colour] : slots_)
        text += "FarbeGes" + QByteArray::number(slot) + "=1\r\nFarbe" + QByteArray::number(slot) +
                "=" + colour + "\r\n";
    return text;
}

QByteArray colourValue(int red, int green, int blue) {
    return QByteArray::number(red | green << 8 | blue << 16);
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct Preview {
    QImage image;
    bool failed = false;
    bool ended = false;
};

// One file's preview through KIO, our plugin alone enabled.
Preview preview(const QString& file, int size) {
    Preview outcome;
    const QStringList plugins{kPlugin};
    auto* job = new KIO::PreviewJob(KFileItemList{KFileItem(QUrl::fromLocalFile(file))},
                                    QSize(size, size), &plugins);
    QObject::connect(
        job, &KIO::PreviewJob::gotPreview, job,
        [&outcome](const KFileItem&, const QPixmap& pixmap) { outcome.image = pixmap.toImage(); });
    QObject::connect(job, &KIO::PreviewJob::failed, job,
                     [&outcome](const KFileItem&) { outcome.failed = true; });
    QSignalSpy result(job, &KJob::result);
    outcome.ended = result.wait(kDeadline);
    if (!outcome.ended)
        job->kill();
    return outcome;
}

// The thumbnailer's picture of the same file, or a null image.
QImage thumbnailerPicture(const QString& file, int size, const QString& output) {
    QProcess process;
    process.start(QStringLiteral(TINTARO_THUMBNAILER_PROGRAM),
                  {QStringLiteral("-s"), QString::number(size), file, output});
    if (!process.waitForFinished(kDeadline) || process.exitCode() != 0)
        return {};
    return QImage(output, "PNG");
}

} // namespace

class TestKioThumbnail : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void listed();
    void samePicture_data();
    void samePicture();
    void refused();

private:
    QTemporaryDir m_files;
};

void TestKioThumbnail::initTestCase() {
    QVERIFY(m_files.isValid());
}

// KIO names the plugin among those it can use.
void TestKioThumbnail::listed() {
    QVERIFY2(KIO::PreviewJob::availablePlugins().contains(kPlugin),
             qPrintable(KIO::PreviewJob::availablePlugins().join(' ')));
}

void TestKioThumbnail::samePicture_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("size");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("expected"); // a pixel, to know it is the palette's picture
    QByteArray all = "[Palette]\r\n";
    for (int slot = 1; slot <= 16; ++slot)
        all += "FarbeGes" + QByteArray::number(slot) + "=1\r\nFarbe" + QByteArray::number(slot) +
               "=" + colourValue(slot * 15, 0, 255 - slot * 15) + "\r\n";
    QByteArray filled = "[Palette]\r\n";
    while (filled.size() < 5 * 1024 * 1024)
        filled += "; Fuellung, die der Betrachter ueberliest\r\n";
    filled += "FarbeGes1=1\r\nFarbe1=255\r\n";
    const QColor grey(128, 128, 128, 128);
    // clang-format off
    QTest::newRow("one colour, 128")      << paletteText({{1, colourValue(255, 0, 0)}}) << 128 << QPoint(16, 16) << QColor(255, 0, 0);
    QTest::newRow("one colour, 256")      << paletteText({{1, colourValue(255, 0, 0)}}) << 256 << QPoint(32, 32) << QColor(255, 0, 0);
    QTest::newRow("all 16, 256")          << all << 256 << QPoint(224, 224) << QColor(240, 0, 15);
    QTest::newRow("sparse: 2 and 15")     << paletteText({{2, colourValue(0, 160, 0)}, {15, colourValue(0, 0, 255)}}) << 128 << QPoint(48, 16) << QColor(0, 160, 0);
    QTest::newRow("no colour: frames")    << QByteArray("[Palette]\r\nFarbeGes1=0\r\n") << 128 << QPoint(0, 16) << grey;
    QTest::newRow("system colour")        << paletteText({{1, "-2147483633"}}) << 128 << QPoint(16, 16) << QColor(0xF0, 0xF0, 0xF0);
    QTest::newRow("5 MB of filler")       << filled << 128 << QPoint(16, 16) << QColor(255, 0, 0);
    // Other programs' palettes: their colours in rows (two: side by side).
    QTest::newRow("GIMP.gpl")             << QByteArray("GIMP Palette\n255 0 0 Rot\n0 0 255 Blau\n") << 128 << QPoint(80, 16) << QColor(0, 0, 255);
    QTest::newRow("LibreOffice.soc")      << QByteArray("<ooo:color-table xmlns:ooo=\"o\" xmlns:draw=\"d\"><draw:color draw:name=\"Rot\" draw:color=\"#ff0000\"/></ooo:color-table>") << 128 << QPoint(64, 64) << QColor(255, 0, 0);
    // clang-format on
}

void TestKioThumbnail::samePicture() {
    QFETCH(QByteArray, content);
    QFETCH(int, size);
    QFETCH(QPoint, at);
    QFETCH(QColor, expected);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    const QString file = m_files.filePath(tag.contains('.') ? tag : tag + ".qvp");
    QVERIFY(writeFile(file, content));
    const Preview got = preview(file, size);
    QVERIFY2(got.ended, "no answer from KIO in time");
    QVERIFY(!got.failed);
    QCOMPARE(got.image.size(), QSize(size, size));
    const QImage reference = thumbnailerPicture(file, size, m_files.filePath("reference.png"));
    QCOMPARE(reference.size(), QSize(size, size));
    // As a screen composes them: premultiplied, both.
    const QImage plugin = got.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage thumbnailer = reference.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (plugin.pixel(x, y) != thumbnailer.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("(%1, %2): %3, the thumbnailer %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(plugin.pixel(x, y), 8, 16)
                                     .arg(thumbnailer.pixel(x, y), 8, 16)));
    QCOMPARE(plugin.pixel(at), qPremultiply(expected.rgba()));
}

// What is no palette gets no picture: KIO says it failed, at once.
void TestKioThumbnail::refused() {
    const QString file = m_files.filePath("keins.qvp");
    QVERIFY(writeFile(file, "[Andere]\r\nFarbeGes1=1\r\nFarbe1=255\r\n"));
    const Preview got = preview(file, 128);
    QVERIFY2(got.ended, "no answer from KIO in time");
    QVERIFY(got.failed);
    QVERIFY(got.image.isNull());
}

int main(int argc, char** argv) {
    // A private home before anything reads the environment: a fresh cache
    // (a cached picture would answer without the plugin), the palettes'
    // type known from the viewer's own definition.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    const QByteArray root = QFile::encodeName(home.path());
    qputenv("HOME", root);
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    QDir().mkpath(home.path() + "/data/mime/packages");
    QDir().mkpath(home.path() + "/runtime");
    QFile::setPermissions(home.path() + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!QFile::copy(QStringLiteral(TINTARO_MIME_XML),
                     home.path() + "/data/mime/packages/tintaro.xml"))
        return 1;
    QProcess mime;
    mime.start(QStringLiteral("update-mime-database"), {home.path() + "/data/mime"});
    if (!mime.waitForFinished(kDeadline) || mime.exitStatus() != QProcess::NormalExit ||
        mime.exitCode() != 0) {
        mime.kill();
        return 1;
    }
    QApplication application(argc, argv);
    TestKioThumbnail test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kiothumbnail.moc"
