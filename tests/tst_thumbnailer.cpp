// The thumbnailer: its pictures against fixtures, and the real program's
// refusals, each within a deadline.
#include "palette/paletteformat.h"
#include "support/files.h"
#include "thumbnailer/thumbnail.h"

#include <QImage>
#include <QProcess>
#include <QTest>

using namespace testsupport;

namespace {

// A TColor holds red in its lowest byte and blue in its third, the reverse of a Picture's pixel,
// so the channels are picked out one by one: 255 becomes pure red.
QColor shown(TColor colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// Runs the program; its exit status, or -1 when it did not end in time,
// and what it said on standard error.
int runThumbnailer(const QStringList& arguments, QString* said = nullptr) {
    // A program that cannot be started also fails the wait and gives -1, as a hang does. In both
    // cases `said` keeps what the caller put there, because it is filled only after the program
    // has ended.
    QProcess process;
    process.start(QStringLiteral(TINTARO_THUMBNAILER_PROGRAM), arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (said)
        *said = QString::fromUtf8(process.readAllStandardError());
    // An exit code has a meaning only after a normal exit, so a crash is reported as -1 and cannot
    // pass for success.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// A picture's pixel; any transparent one as an invalid colour.
QColor pixelAt(const Picture& picture, QPoint at) {
    // The pixel is 0xAARRGGBB, as fromRgba expects, and its alpha is kept: the frame's 0x80808080
    // compares equal to QColor(128, 128, 128, 128). Two invalid colours compare equal too, which
    // is how the rows that expect transparency match.
    const QColor seen = QColor::fromRgba(picture.at(at.x(), at.y()));
    return seen.alpha() == 0 ? QColor() : seen;
}

} // namespace

// QtTest runs each private slot as a test, and a slot named like another with _data added fills
// that test's table first. A QFETCH must use the name and type of a column added there, or the
// test aborts.
class TestThumbnailer : public QObject {
    Q_OBJECT
private slots:
    void picture_data();
    void picture();
    void otherPrograms_data();
    void otherPrograms();
    void refusals_data();
    void refusals();
    void writesWholePicture();
    void fillsServicesFile();
    void readsNameThatIsNoText();
};

// Each row names one pixel to look at, worked out from PaletteThumbnail's geometry: a slot's cell
// is a quarter of the side, so at 128 slot 1 has its centre at (16, 16). The last row's
// -2147483633 is 0x8000000F; FixedSystemColour takes its low byte, 15, and entry 15 of its table
// is 0xF0F0F0.
void TestThumbnailer::picture_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("expected"); // invalid: transparent
    const QByteArray red = paletteText({{1, colourValue(255, 0, 0)}});
    // The slot has a colour but is marked as not in use, and the mark decides: only the frame may
    // be drawn, never the red.
    const QByteArray none = "[Palette]\r\nFarbeGes1=0\r\nFarbe1=255\r\n";
    QByteArray filled = "[Palette]\r\n";
    // The entries that count come after the filler, so the reader has to get through all of it.
    // The whole must stay within kLargestPalette, or ReadThumbnailFile refuses the file by its
    // size before reading it.
    while (filled.size() < 5 * 1024 * 1024)
        filled += "; Fuellung, die der Betrachter ueberliest\r\n";
    filled += "FarbeGes1=1\r\nFarbe1=255\r\n";
    const QColor grey(128, 128, 128, 128); // a place without a colour
    const TColor redValue = 255;
    QByteArray all = "[Palette]\r\n";
    // Red rises and blue falls by 15 a slot, so no two slots look alike and a misplaced one shows:
    // slot 7 is (105, 0, 150), slot 16 is (240, 0, 15).
    for (int slot = 1; slot <= 16; ++slot)
        all += "FarbeGes" + QByteArray::number(slot) + "=1\r\nFarbe" + QByteArray::number(slot) +
               "=" + colourValue(slot * 15, 0, 255 - slot * 15) + "\r\n";
    // At 512 a side a slot's cell is 128: its squares nest at 1.6 pixels a
    // unit of the viewer's 80-unit cell, each with a 2-pixel outline.
    // clang-format off
    QTest::newRow("128: slot 1's colour")      << 128 << red << QPoint(16, 16)   << QColor(255, 0, 0);
    QTest::newRow("128: slot 2 not in use")    << 128 << red << QPoint(48, 16)   << QColor();
    // A cell is 32 pixels here and a unit 0.4, so the outline's rounded width of 0 is raised to 1.
    // The frame starts at floor(0.8) = 0, which makes row 0 its only upper row.
    QTest::newRow("128: slot 2's place framed") << 128 << red << QPoint(48, 0)   << grey;
    QTest::newRow("128: no colour, framed")    << 128 << none << QPoint(0, 16)   << grey;
    QTest::newRow("128: no colour, inside")    << 128 << none << QPoint(16, 16)  << QColor();
    QTest::newRow("5 MB of filler, one slot")  << 128 << filled << QPoint(16, 16) << QColor(255, 0, 0);
    // The section as the viewer finds it: blanks and any letter case.
    QTest::newRow("header [ palette ]")        << 128 << QByteArray("  [ palette ]\r\nFarbeGes1=1\r\nFarbe1=255\r\n") << QPoint(16, 16) << QColor(255, 0, 0);
    // The outermost square starts at floor(2 * 1.6) = 3, so pixel 1 lies outside it. Its outline
    // takes columns 3 and 4, and its shade is seen from column 5 to 7.
    QTest::newRow("512: between the squares")  << 512 << red << QPoint(1, 1)     << QColor();
    QTest::newRow("512: the outline")          << 512 << red << QPoint(3, 64)    << QColor(Qt::black);
    QTest::newRow("512: the outermost shade")  << 512 << red << QPoint(6, 64)    << shown(LayerColours(redValue)[0]);
    // The second square starts at column 8 and the third at 11. With an outline of 2 pixels,
    // column 10 is the only one on this side that shows the second shade; likewise 13 is the only
    // one for the third, as the innermost square starts at 14.
    QTest::newRow("512: the second shade")     << 512 << red << QPoint(10, 64)   << shown(LayerColours(redValue)[1]);
    QTest::newRow("512: the third shade")      << 512 << red << QPoint(13, 64)   << shown(LayerColours(redValue)[2]);
    QTest::newRow("512: the colour itself")    << 512 << red << QPoint(64, 64)   << QColor(255, 0, 0);
    QTest::newRow("256: all 16, slot 7")       << 256 << all << QPoint(160, 96)  << QColor(105, 0, 150);
    QTest::newRow("256: all 16, slot 16")      << 256 << all << QPoint(224, 224) << QColor(240, 0, 15);
    // A cell is 25 pixels, so slot 16 begins at 75 and its centre, 87.5, falls in pixel 87.
    QTest::newRow("100: any size, slot 16")    << 100 << all << QPoint(87, 87)   << QColor(240, 0, 15);
    // A system colour takes its fixed colour: Windows' button face.
    QTest::newRow("system colour")             << 128 << paletteText({{1, "-2147483633"}}) << QPoint(16, 16) << QColor(0xF0, 0xF0, 0xF0);
    // clang-format on
}

void TestThumbnailer::picture() {
    QFETCH(int, size);
    QFETCH(QByteArray, content);
    QFETCH(QPoint, at);
    QFETCH(QColor, expected);
    ScratchDir dir;
    const QByteArray file = dir.bytePath("p.qvp");
    writeFileBytes(file, content);
    const std::optional<Palette> palette = ReadThumbnailPalette(file.constData());
    // QVERIFY and QCOMPARE leave the function when they fail, so the palette is not dereferenced
    // when the file was refused, and no pixel is fetched from a picture of the wrong size.
    QVERIFY(palette);
    const Picture picture = PaletteThumbnail(*palette, size);
    QCOMPARE(picture.size, size);
    QCOMPARE(picture.pixels.size(), std::size_t(size) * std::size_t(size));
    QCOMPARE(pixelAt(picture, at), expected);
}

void TestThumbnailer::otherPrograms_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("expected"); // invalid: transparent
    const QByteArray two = "GIMP Palette\n255 0 0 Rot\n0 0 255 Blau\n";
    QByteArray twenty, many;
    // The sixth colour has the red value 5 * 10 = 0x32. Twenty colours make ceil(4.47) = 5 columns
    // of 25.6 pixels, so the sixth opens the second row, whose cell runs from y 26 to 51.
    for (int i = 0; i < 20; ++i)
        twenty += QByteArray::number(i * 10, 16).rightJustified(2, '0') + "0000\n";
    // Blue climbs to 255 at the 256th colour, and from there red climbs instead, so both
    // neighbours of the 256th differ from it. ColoursThumbnail stops after 256, in 16 columns of 8
    // pixels; the last cell covers 120 to 127, less a gap of 1.
    for (int i = 0; i < 300; ++i)
        many += QByteArray::number(i < 255 ? 0 : i - 255, 16).rightJustified(2, '0') + "00" +
                QByteArray::number(i < 255 ? i : 255, 16).rightJustified(2, '0') + "\n";
    // clang-format off
    QTest::newRow("two: side by side")          << two    << "a.gpl" << 128 << QPoint(16, 16)   << QColor(255, 0, 0);
    QTest::newRow("two: the second")            << two    << "a.gpl" << 128 << QPoint(80, 16)   << QColor(0, 0, 255);
    // Two columns of 64 pixels leave a gap of 64 / 16 = 4 on each side of a cell, so (2, 2) is
    // still outside the first colour.
    QTest::newRow("two: the gap")               << two    << "a.gpl" << 128 << QPoint(2, 2)     << QColor();
    QTest::newRow("two: no second row")         << two    << "a.gpl" << 128 << QPoint(16, 80)   << QColor();
    QTest::newRow("twenty: five a row, sixth")  << twenty << "a.hex" << 128 << QPoint(12, 38)   << QColor(0x32, 0, 0);
    QTest::newRow("300: the 256th, last shown") << many   << "a.hex" << 128 << QPoint(124, 124) << QColor(0, 0, 255);
    // clang-format on
}

// Another program's palette: its colours in rows, as many a row as make a
// square, 16 at most.
void TestThumbnailer::otherPrograms() {
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(QPoint, at);
    QFETCH(QColor, expected);
    ScratchDir dir;
    // The row chooses the name because ReadThumbnailFile decides by it, not by the content,
    // whether to try another program's format.
    const QByteArray file = dir.bytePath(name.toUtf8().constData());
    writeFileBytes(file, content);
    const ThumbnailRead read = ReadThumbnailFile(file.constData());
    // ThumbnailOf draws the 4 x 4 grid whenever a palette is set, so its absence shows that the
    // list of colours is what gets drawn.
    QVERIFY(read.Drawable() && !read.palette);
    const Picture picture = ThumbnailOf(read, size);
    QCOMPARE(picture.pixels.size(), std::size_t(size) * std::size_t(size));
    QCOMPARE(pixelAt(picture, at), expected);
}

void TestThumbnailer::refusals_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("outputFolderThere");
    QTest::addColumn<QString>("reason");
    // clang-format off
    QTest::newRow("no palette section")       << "nosection.qvp" << "128"  << true  << "kein Farbschema";
    QTest::newRow("not text")                 << "binary.qvp"    << "128"  << true  << "kein Farbschema";
    QTest::newRow("empty")                    << "empty.qvp"     << "128"  << true  << "leer";
    QTest::newRow("too large")                << "large.qvp"     << "128"  << true  << "zu groß";
    // A pipe and /dev/zero also report a size of 0. They get this reason, not "leer", because the
    // kind of file is tested before the size.
    QTest::newRow("a named pipe")             << "pipe.qvp"      << "128"  << true  << "keine gewöhnliche Datei";
    QTest::newRow("a dangling link")          << "dangling.qvp"  << "128"  << true  << "nicht gefunden";
    QTest::newRow("a link to /dev/zero")      << "zero.qvp"      << "128"  << true  << "keine gewöhnliche Datei";
    QTest::newRow("a folder")                 << "folder.qvp"    << "128"  << true  << "keine gewöhnliche Datei";
    QTest::newRow("missing")                  << "missing.qvp"   << "128"  << true  << "nicht gefunden";
    // "null" has no digits, so strtol stops at its first character and the program refuses before
    // it opens the input.
    QTest::newRow("no size")                  << "good.qvp"      << "null" << true  << "ungültige Größe";
    QTest::newRow("output folder missing")    << "good.qvp"      << "128"  << false << "das Bild kann nicht geschrieben werden";
    QTest::newRow("another program's, broken") << "broken.ase"   << "128"  << true  << "keine lesbare Palette";
    // clang-format on
}

// No picture for what is no palette: a non-zero status, nothing written,
// never a hang, and the reason said.
void TestThumbnailer::refusals() {
    QFETCH(QString, input);
    QFETCH(QString, size);
    QFETCH(bool, outputFolderThere);
    QFETCH(QString, reason);
    ScratchDir dir;
    writeFileBytes(dir.bytePath("nosection.qvp"), "[Andere]\r\nFarbeGes1=1\r\nFarbe1=255\r\n");
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    writeFileBytes(dir.bytePath("binary.qvp"), QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    writeFileBytes(dir.bytePath("empty.qvp"), "");
    writeFileBytes(dir.bytePath("broken.ase"), QByteArray("ASEF\0\1\0\0\0\0\0\5", 12));
    // The text in front is a valid palette, so only the size can cause the refusal: the file
    // exceeds the bound by exactly that text's length.
    writeFileBytes(dir.bytePath("large.qvp"),
                   paletteText({{1, "255"}}) + QByteArray(kLargestPalette, ';'));
    QVERIFY(QDir(dir.path()).mkdir("folder.qvp"));
    writeFileBytes(dir.bytePath("good.qvp"), paletteText({{1, "255"}}));
    QVERIFY(makeSpecial(dir.filePath("pipe.qvp"), Special::Pipe));
    QVERIFY(makeSpecial(dir.filePath("dangling.qvp"), Special::DanglingLink));
    QVERIFY(makeSpecial(dir.filePath("zero.qvp"), Special::LinkToDevZero));
    QVERIFY(QDir(dir.path()).mkdir("out"));
    const QString out = dir.filePath(outputFolderThere ? "out" : "nicht-da");
    QString said;
    QCOMPARE_NE(runThumbnailer({"-s", size, dir.filePath(input), out + "/bild.png"}, &said), 0);
    QVERIFY(QDir(dir.filePath("out")).isEmpty()); // not even a temporary file
    // A program that hung or crashed gives -1, which also differs from 0. After a hang `said` is
    // still empty, so it is this check that fails then.
    QVERIFY2(said.trimmed().endsWith(": " + reason), qPrintable(said));
}

// The picture goes to its place whole, as PNG, replacing an older one.
void TestThumbnailer::writesWholePicture() {
    ScratchDir dir;
    writeFileBytes(dir.bytePath("p.qvp"), paletteText({{1, colourValue(0, 0, 255)}}));
    // The old file must not be empty: an empty one would count as a service's placeholder and be
    // written in place, without the rename tested here.
    writeFileBytes(dir.bytePath("bild.png"), "alt");
    QCOMPARE(runThumbnailer({"-s", "256", dir.filePath("p.qvp"), dir.filePath("bild.png")}), 0);
    const QImage image(dir.filePath("bild.png"), "PNG");
    QCOMPARE(image.size(), QSize(256, 256));
    QCOMPARE(image.pixelColor(32, 32), QColor(0, 0, 255));
    // The palette and the picture; a temporary file left behind would be a third.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

// An empty output file that a thumbnail service made and holds open is
// written in place: the service reads the picture through its descriptor.
void TestThumbnailer::fillsServicesFile() {
    ScratchDir dir;
    writeFileBytes(dir.bytePath("p.qvp"), paletteText({{1, colourValue(0, 0, 255)}}));
    writeFileBytes(dir.bytePath("tumbler-X.png"), "");
    QFile held(dir.filePath("tumbler-X.png"));
    // Opened before the program runs, so the descriptor belongs to the empty file. Had the program
    // renamed a new file into place, this one would still read as empty.
    QVERIFY(held.open(QIODevice::ReadOnly));
    QCOMPARE(runThumbnailer({"-s", "128", dir.filePath("p.qvp"), dir.filePath("tumbler-X.png")}),
             0);
    QImage image;
    QVERIFY(image.loadFromData(held.readAll(), "PNG"));
    QCOMPARE(image.pixelColor(16, 16), QColor(0, 0, 255));
}

// A file name is bytes: a Latin-1 name is read as any other.
void TestThumbnailer::readsNameThatIsNoText() {
    ScratchDir dir;
    // A lone 0xFC is not valid UTF-8, so the path stays a QByteArray throughout and the reader is
    // called directly; runThumbnailer takes its arguments as QString.
    writeFileBytes(dir.bytePath("Gr\xFCn.qvp"), paletteText({{1, colourValue(0, 160, 0)}}));
    const std::optional<Palette> palette =
        ReadThumbnailPalette(dir.bytePath("Gr\xFCn.qvp").constData());
    QVERIFY(palette);
    QVERIFY((*palette)[0].inUse);
}

// Runs without a GUI application, so no display is needed; QImage and QColor work without one.
QTEST_GUILESS_MAIN(TestThumbnailer)
#include "tst_thumbnailer.moc"
