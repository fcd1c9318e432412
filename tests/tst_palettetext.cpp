// The text forms of a palette: the copy's lines and the GIMP palette file,
// checked against fixtures and read back by a reading of GIMP's own rules.
#include "palette/palettetext.h"
#include "platform/color.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTest>

namespace {

// Slots count from 1, the array from 0: slot 16 lands at index 15. Slots not listed keep the
// defaults of a fresh Palette, and a slot listed twice keeps its last colour. Slot 0 must not be
// passed, since -1 cast to size_t is a huge index.
Palette paletteOf(const QList<QPair<int, TColor>>& used) {
    Palette palette;
    for (const auto& [slot, colour] : used) {
        palette[static_cast<std::size_t>(slot - 1)].inUse = true;
        palette[static_cast<std::size_t>(slot - 1)].colour = colour;
    }
    return palette;
}

// GIMP's reading of a palette file, written apart from the writer: the
// magic first line, then header lines ("Name:", "Columns:"), comments ("#"),
// and colour lines "R G B" with an optional name after blanks or a tab.
struct GimpFile {
    // Stays false on every early return of readGimp, so the other fields may be half filled; they
    // count only when this is true.
    bool valid = false;
    QString name;
    int columns = 0;
    QList<QPair<QColor, QString>> colours;
};

GimpFile readGimp(const QByteArray& content) {
    GimpFile file;
    QList<QByteArray> lines = content.split('\n');
    if (lines.isEmpty() || lines.takeFirst().trimmed() != "GIMP Palette")
        return file;
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // after the last line end
    for (const QByteArray& line : lines) {
        if (line.startsWith("Name:")) {
            file.name = QString::fromUtf8(line.mid(5).trimmed());
        } else if (line.startsWith("Columns:")) {
            file.columns = line.mid(8).trimmed().toInt();
        } else if (line.startsWith('#') || line.trimmed().isEmpty()) {
            continue;
        } else {
            // simplified() turns the padding and the tab into single blanks: "  0 255   0\tFarbe
            // 2" becomes 0, 255, 0, Farbe and 2, and the parts from index 3 on are joined again to
            // "Farbe 2".
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() < 3)
                return file;
            // toInt() returns 0 on failure too, so only these flags tell a channel of 0 from a
            // word.
            bool ok[3] = {};
            const int r = parts[0].toInt(&ok[0]), g = parts[1].toInt(&ok[1]),
                      b = parts[2].toInt(&ok[2]);
            if (!ok[0] || !ok[1] || !ok[2] || r > 255 || g > 255 || b > 255 || r < 0 || g < 0 ||
                b < 0)
                return file;
            file.colours.append({QColor(r, g, b), QString::fromUtf8(parts.mid(3).join(' '))});
        }
    }
    // fromUtf8() puts U+FFFD in place of malformed bytes, so encoding again gives the same bytes
    // only for well-formed input.
    file.valid = QString::fromUtf8(content).toUtf8() == content; // valid UTF-8 throughout
    return file;
}

} // namespace

class TestPaletteText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void gimpFile_data();
    void gimpFile();
    void copiedText_data();
    void copiedText();
    void paletteName_data();
    void paletteName();

private:
    QPalette m_old;
};

void TestPaletteText::initTestCase() {
    // A desktop whose button face is #123456: the system colour 15 paints so.
    m_old = QGuiApplication::palette();
    QPalette palette = m_old;
    palette.setColor(QPalette::Active, QPalette::Button, QColor(0x12, 0x34, 0x56));
    QGuiApplication::setPalette(palette);
}

void TestPaletteText::cleanupTestCase() {
    QGuiApplication::setPalette(m_old);
}

// A TColor holds red in its lowest byte: 0x0000FF is written as 255 0 0, and 0x123456 as 86 52 18
// (0x56, 0x34, 0x12). Numbers are padded to three places, and each colour is named after its slot,
// so gaps between slots can still be seen.
void TestPaletteText::gimpFile_data() {
    QTest::addColumn<Palette>("palette");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("expected");
    // clang-format off
    QTest::newRow("plain colours, slots 1, 2 and 16") << paletteOf({{1, 0x0000FF}, {2, 0x00FF00}, {16, 0x123456}}) << "Herbst" << QByteArray("GIMP Palette\nName: Herbst\nColumns: 4\n255   0   0\tFarbe 1\n  0 255   0\tFarbe 2\n 86  52  18\tFarbe 16\n");
    QTest::newRow("system colour: the button face now")  << paletteOf({{3, SystemColor(15)}}) << "S" << QByteArray("GIMP Palette\nName: S\nColumns: 4\n 18  52  86\tFarbe 3\n");
    // Index 25 gives black, yet the slot is in use and keeps its line.
    QTest::newRow("system colour that names nothing")     << paletteOf({{4, SystemColor(25)}}) << "S" << QByteArray("GIMP Palette\nName: S\nColumns: 4\n  0   0   0\tFarbe 4\n");
    // Only the low three bytes count: 0x99, 0x66 and 0x33 give 153 102 51, and the 0x02 is
    // dropped.
    QTest::newRow("a top byte is not painted")            << paletteOf({{5, 0x02336699}}) << "T" << QByteArray("GIMP Palette\nName: T\nColumns: 4\n153 102  51\tFarbe 5\n");
    QTest::newRow("no slot in use")                       << Palette() << "Leer" << QByteArray("GIMP Palette\nName: Leer\nColumns: 4\n");
    QTest::newRow("blanks and umlauts in the name")       << paletteOf({{1, 0}}) << "Grüne Töne" << QByteArray("GIMP Palette\nName: Gr\xC3\xBCne T\xC3\xB6ne\nColumns: 4\n  0   0   0\tFarbe 1\n");
    // Left as it is, the break would put "b" on a line of its own, which readGimp rejects as a
    // colour line with fewer than three parts.
    QTest::newRow("a line break in the name")             << paletteOf({{1, 0}}) << "a\nb" << QByteArray("GIMP Palette\nName: a b\nColumns: 4\n  0   0   0\tFarbe 1\n");
    // clang-format on
}

void TestPaletteText::gimpFile() {
    QFETCH(Palette, palette);
    QFETCH(QString, name);
    QFETCH(QByteArray, expected);
    const QByteArray content = GimpPalette(palette, name);
    QCOMPARE(content, expected);
    const GimpFile read = readGimp(content);
    QVERIFY(read.valid);
    QCOMPARE(read.columns, 4);
    QCOMPARE(read.name, QString(name).replace('\n', ' '));
    // Position among the colours read, which has no gaps where the palette does: slots 1, 2 and 16
    // are found at 0, 1 and 2.
    int inUse = 0;
    for (int slot = 1; slot <= PaletteSlots; ++slot) {
        const PaletteSlot& entry = palette[static_cast<std::size_t>(slot - 1)];
        if (!entry.inUse)
            continue;
        QCOMPARE(read.colours.at(inUse).first, ToQColor(entry.colour));
        QCOMPARE(read.colours.at(inUse).second, QStringLiteral("Farbe %1").arg(slot));
        ++inUse;
    }
    // The loop finds a line for each slot in use; this rules out extra lines for the others.
    QCOMPARE(read.colours.size(), inUse);
}

// The first row lists slot 9 before slot 2 and expects slot order all the same. 0x563412 turns
// into #123456, red first.
void TestPaletteText::copiedText_data() {
    QTest::addColumn<Palette>("palette");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("slots 2 and 9")  << paletteOf({{9, 0x563412}, {2, 0x0000FF}}) << "#FF0000\tFarbe 2\n#123456\tFarbe 9\n";
    QTest::newRow("system colour")  << paletteOf({{1, SystemColor(15)}})       << "#123456\tFarbe 1\n";
    QTest::newRow("no slot in use") << Palette()                               << "";
    // clang-format on
}

void TestPaletteText::copiedText() {
    QFETCH(Palette, palette);
    QFETCH(QString, expected);
    QCOMPARE(PaletteText(palette), expected);
}

void TestPaletteText::paletteName_data() {
    QTest::addColumn<QByteArray>("fileName");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("plain")                 << QByteArray("Herbst.qvp")          << "Herbst";
    QTest::newRow("upper-case extension")  << QByteArray("Blau.QVP")            << "Blau";
    // Just the ".qvp" at the end goes; the dot in "v1.2" is not taken for the start of an
    // extension.
    QTest::newRow("dots inside")           << QByteArray("v1.2 Grün.qvp")       << "v1.2 Grün";
    // 0xFC followed by "n" is no UTF-8 sequence, so it becomes U+FFFD instead of ü.
    QTest::newRow("Latin-1 bytes")         << QByteArray("Gr\xFCn.qvp")         << QString("Gr") + QChar::ReplacementCharacter + "n";
    // Cutting here would leave an empty name, so the text stays whole.
    QTest::newRow("only an extension")     << QByteArray(".qvp")                << ".qvp";
    // clang-format on
}

void TestPaletteText::paletteName() {
    QFETCH(QByteArray, fileName);
    QFETCH(QString, expected);
    QCOMPARE(PaletteName(fileName), expected);
    QVERIFY(QString::fromUtf8(PaletteName(fileName).toUtf8()) == expected); // valid UTF-8
}

QTEST_MAIN(TestPaletteText)
#include "tst_palettetext.moc"
