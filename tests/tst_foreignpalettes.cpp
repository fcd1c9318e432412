// Other programs' palettes read from bytes made here by hand: each format's
// main paths and pitfalls, the colour models they store, broken and cut
// files (a reason, never a half palette), and the bounds.
#include "colour/colourmodels.h"
#include "palette/foreignpalette.h"
#include "palette/foreignwrite.h"
#include "support/palettebytes.h"

#include <QTest>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One file holds the two colours twice. Version 1 takes 4 bytes of version and count and 10 per
// colour, so it ends at byte 24; version 2 repeats them with names. binaryFormats_data and
// cutAtEveryByte count on that border, so a colour more or less here moves their numbers too.
ByteList acoFixture() {
    Writer aco;
    aco.big16(1).big16(2);
    // A channel of 16 bits is the 8-bit value times 257: 0xFFFF / 257 is 255 and 0x8080 / 257 is
    // 128.
    aco.big16(0).big16(0xFFFF).big16(0x8080).big16(0).big16(0); // RGB 255, 128, 0
    aco.big16(8).big16(10000).big16(0).big16(0).big16(0);       // grey: black
    aco.big16(2).big16(2);
    aco.big16(0).big16(0xFFFF).big16(0x8080).big16(0).big16(0).utf16(u"Orange", true);
    aco.big16(8).big16(10000).big16(0).big16(0).big16(0).utf16(u"Schwärze", true);
    return aco.bytes;
}

// Four blocks: a group's start, a colour in it, the group's end, and a colour outside any group.
// The last one shows that an end really closes the group.
ByteList aseFixture() {
    Writer ase;
    // The count is of blocks, not of colours, so the group's start and end are in the 4.
    ase.ascii("ASEF").big16(1).big16(0).big32(4);
    // Each block with content is first built in a writer of its own, since its length stands
    // before it and has to be known by then.
    Writer group;
    group.utf16(u"Herbst", false);
    ase.big16(0xC001).big32(std::uint32_t(group.bytes.size()));
    ase.bytes.insert(ase.bytes.end(), group.bytes.begin(), group.bytes.end());
    Writer red;
    red.utf16(u"Rot", false).ascii("RGB ").bigFloat(1).bigFloat(0).bigFloat(0).big16(2);
    ase.big16(0x0001).big32(std::uint32_t(red.bytes.size()));
    ase.bytes.insert(ase.bytes.end(), red.bytes.begin(), red.bytes.end());
    // A group's end carries no content, so its length is 0 and nothing follows it.
    ase.big16(0xC002).big32(0);
    Writer grey;
    grey.utf16(u"Weiß", false).ascii("GRAY").bigFloat(1).big16(2);
    ase.big16(0x0001).big32(std::uint32_t(grey.bytes.size()));
    ase.bytes.insert(ase.bytes.end(), grey.bytes.begin(), grey.bytes.end());
    return ase.bytes;
}

// Three entries of four bytes each, the channels in the order red, green, blue. They differ from
// one another, so a reader that skips the first, or swaps red and blue, shows in the result.
ByteList riffFixture() {
    Writer riff;
    // The size counts what comes after it: 4 for the form's name, 8 for the chunk's head, 4 for
    // version and count, 12 for the entries, 28 in all. The data chunk's own size is the last two
    // of these, 16.
    riff.ascii("RIFF").little32(4 + 8 + 4 + 3 * 4).ascii("PAL ");
    riff.ascii("data").little32(4 + 3 * 4).little16(0x0300).little16(3);
    riff.u8(0x11).u8(0x22).u8(0x33).u8(0); // the first entry counts too
    riff.u8(0xFF).u8(0).u8(0).u8(0);
    riff.u8(0).u8(0).u8(0xFF).u8(0);
    return riff.bytes;
}

// A full table of 256 entries of three bytes, 768 in all, or 772 with the trailer. Entry i is i,
// 255 - i, i / 2, so each entry is unlike the others and its position can be told from its value:
// entry 255 is FF007F.
ByteList actFixture(bool trailer) {
    Writer act;
    for (int i = 0; i < 256; ++i)
        act.u8(i).u8(255 - i).u8(i / 2);
    // The trailer makes the same 256 entries read as four, and gives the second an alpha of 0,
    // seen in the expected list as 01FE00/00.
    if (trailer)
        act.big16(4).big16(1); // four in use, the second transparent
    return act.bytes;
}

} // namespace

// Each slot ending in _data fills the rows for the slot of the same name without it; the others
// run once. No state is kept between slots, so each builds its own bytes and palettes and they may
// run in any order.
class TestForeignPalettes : public QObject {
    Q_OBJECT
private slots:
    void detection_data();
    void detection();
    void textFormats_data();
    void textFormats();
    void binaryFormats_data();
    void binaryFormats();
    void colourModels_data();
    void colourModels();
    void cutAtEveryByte_data();
    void cutAtEveryByte();
    void bounds();
    void roundTrip_data();
    void roundTrip();
    void writtenAsPublished();
    void formatsLimits();
};

// The rows set content against ending. A known mark at the start decides even under another
// format's ending, as ASEF does in a.aco; the ending decides just where the bytes carry no mark.
void TestForeignPalettes::detection_data() {
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind"); // -1: none
    // clang-format off
    QTest::newRow("GIMP by content")         << QByteArray("GIMP Palette\n")      << "a.txt"  << int(PaletteKind::Gimp);
    QTest::newRow("GIMP after a BOM")        << QByteArray("\xEF\xBB\xBFGIMP Palette\n") << "a" << int(PaletteKind::Gimp);
    QTest::newRow("JASC by content")         << QByteArray("JASC-PAL\r\n0100\r\n") << "a.pal" << int(PaletteKind::Jasc);
    // The length is given because the bytes hold zeros; without it the array would end at the
    // first of them, after five bytes.
    QTest::newRow("RIFF by content")         << QByteArray("RIFF\x10\0\0\0PAL data", 16) << "a.pal" << int(PaletteKind::Riff);
    QTest::newRow("ASE by content")          << QByteArray("ASEF\0\1\0\0", 8)      << "a.aco"  << int(PaletteKind::AdobeExchange);
    // The upper-case ending shows that case does not matter. Three zero bytes carry no mark of any
    // format, so the name alone decides.
    QTest::newRow("ACT by ending")           << QByteArray("\0\0\0", 3)            << "a.ACT"  << int(PaletteKind::AdobeTable);
    QTest::newRow("ACO by ending")           << QByteArray("\0\1", 2)              << "a.aco"  << int(PaletteKind::AdobeSwatch);
    QTest::newRow("Paint.NET by ending")     << QByteArray("FF112233\n")           << "a.txt"  << int(PaletteKind::PaintNet);
    QTest::newRow("hex list by ending")      << QByteArray("112233\n")             << "a.hex"  << int(PaletteKind::HexList);
    // Two formats share the ending .pal and both begin with a mark, so the ending alone names
    // neither of them.
    QTest::newRow("a .pal without its mark") << QByteArray("112233\n")             << "a.pal"  << -1;
    QTest::newRow("the editor's own")        << QByteArray("[Palette]\r\n")        << "a.qvp"  << -1;
    // clang-format on
}

// The bytes are passed as a pointer and a length into the fetched array, which stays alive for the
// whole call. No result is turned into -1 so that one comparison covers both outcomes.
void TestForeignPalettes::detection() {
    QFETCH(QByteArray, start);
    QFETCH(QString, name);
    QFETCH(int, kind);
    const std::optional<PaletteKind> found =
        DetectPaletteKind(PaletteBytes(reinterpret_cast<const unsigned char*>(start.constData()),
                                       std::size_t(start.size())),
                          name.toStdString());
    QCOMPARE(found ? int(*found) : -1, kind);
}

// A colour is expected as RRGGBB, followed by /AA where it is not opaque and by a blank and the
// name where it has one. The notes column is the number of lines that the reader passed over or
// objected to.
void TestForeignPalettes::textFormats_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("colours"); // or "reason: …"
    QTest::addColumn<int>("notes");
    // clang-format off
    QTest::newRow("GIMP, names with blanks, CRLF")
        << QByteArray("GIMP Palette\r\nName: Herbst\r\nColumns: 4\r\n# a comment\r\n255   0   0\tLeuchtend Rot\r\n  0 128 255\r\n")
        << "a.gpl" << QStringList{"FF0000 Leuchtend Rot", "0080FF"} << 0;
    // Two of the three lines are out of range, 256 above and -1 below, which makes two notes. A
    // value cut to 8 bits would instead have turned 256 into 0 and -1 into 255.
    QTest::newRow("GIMP, out of range: the line, not a wrapped value")
        << QByteArray("GIMP Palette\n256 0 0 zu viel\n1 2 3\n-1 0 0\n")
        << "a.gpl" << QStringList{"010203"} << 2;
    QTest::newRow("GIMP without its header")
        << QByteArray("255 0 0\n") << "a.gpl" << QStringList{"reason: beschädigt: keine GIMP-Palette"} << 0;
    QTest::newRow("JASC, LF only, an alpha")
        << QByteArray("JASC-PAL\n0100\n2\n255 0 0\n0 0 255 128\n")
        << "a.pal" << QStringList{"FF0000", "0000FF/80"} << 0;
    // The head promises 16 colours and two follow: both are kept, and the disagreement costs one
    // note.
    QTest::newRow("JASC, the count disagrees: the lines")
        << QByteArray("JASC-PAL\r\n0100\r\n16\r\n1 2 3\r\n4 5 6\r\n")
        << "a.pal" << QStringList{"010203", "040506"} << 1;
    QTest::newRow("JASC, another version")
        << QByteArray("JASC-PAL\n0200\n0\n") << "a.pal" << QStringList{"reason: beschädigt: unbekannte Version 0200"} << 0;
    // Eight digits are alpha, red, green, blue: 80FF0000 is red with alpha 80. The comment line is
    // no note, xyz is one, and digits in lower case count.
    QTest::newRow("Paint.NET, alpha first")
        << QByteArray("; Paint.NET\n80FF0000\nFF00ff00\nxyz\n")
        << "a.txt" << QStringList{"FF0000/80", "00FF00"} << 1;
    QTest::newRow("hex list, with and without #")
        << QByteArray("#112233\n445566\r\n\n")
        << "a.hex" << QStringList{"112233", "445566"} << 0;
    QTest::newRow("GIMP, a thousand junk lines: counted, a few kept")
        << (QByteArray("GIMP Palette\n") + QByteArray("junk\n").repeated(1000) + "1 2 3\n")
        << "a.gpl" << QStringList{"010203"} << 1000;
    // With the row after it, this one brackets how much other text may stand before the first
    // colour: 40 lines make the file no palette, three are noted and passed over.
    QTest::newRow("a text of 40 other lines before a colour: no palette")
        << (QByteArray("Einkaufszettel\n").repeated(40) + "#112233\n")
        << "a.hex" << QStringList{"reason: keine Palette"} << 0;
    QTest::newRow("a few other lines before the colours")
        << (QByteArray("Herbst\n").repeated(3) + "#112233\n")
        << "a.hex" << QStringList{"112233"} << 3;
    QTest::newRow("hex list of nothing")
        << QByteArray("hallo\n") << "a.hex" << QStringList{"reason: keine Palette"} << 1;
    // An ending shared with ordinary text must not make every text a damaged palette, so the
    // reason here differs from the one for a file that claims a format and breaks it.
    QTest::newRow("a README among palettes: no palette, not a broken one")
        << QByteArray("Palettes of the autumn collection.\nSee the licence.\n") << "README.txt" << QStringList{"reason: keine Palette"} << 0;
    // clang-format on
}

// The reader is found through the name and the content together, as for a file on disk. A refused
// file has no palette and therefore no notes to compare; its reason is already part of the
// described list.
void TestForeignPalettes::textFormats() {
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(QStringList, colours);
    QFETCH(int, notes);
    const ForeignRead read = readNamed(text(content.toStdString()), name.toUtf8().constData());
    QCOMPARE(described(read), colours);
    if (read.palette)
        QCOMPARE(int(read.palette->noted), notes);
    // The counter goes on past the limit while the list of texts stops at it: with a thousand junk
    // lines, noted is 1000 and notes holds kMostNotes entries.
    if (read.palette)
        QCOMPARE(read.palette->notes.size(),
                 std::min(read.palette->noted, ForeignPalette::kMostNotes));
    // Just the rows that have a Name line in their content have a palette name to compare.
    if (name.endsWith(".gpl") && read.palette && content.contains("Name:"))
        QCOMPARE(read.palette->name, std::string("Herbst"));
}

// Most files are put together here field by field, so that one can be wrong in a single place. An
// empty list of colours stands for a full table of 256, which binaryFormats checks by its size and
// last entry.
void TestForeignPalettes::binaryFormats_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("colours");
    const auto bytes = [](const ByteList& list) {
        return QByteArray(reinterpret_cast<const char*>(list.data()), qsizetype(list.size()));
    };
    ByteList aco1 = acoFixture();
    // Cut right behind the second colour, before version 2 begins: the colours are the same, the
    // names are gone.
    aco1.resize(4 + 2 * 10); // version 1 alone
    Writer unknown;
    unknown.big16(1).big16(1).big16(3).big16(0).big16(0).big16(0).big16(0);
    // Ink is stored inverted, 0xFFFF for none and 0 for full. The first colour has no ink and is
    // white; the second has full cyan alone and is 00FFFF.
    Writer cmyk;
    cmyk.big16(1)
        .big16(2)
        .big16(2)
        .big16(0xFFFF)
        .big16(0xFFFF)
        .big16(0xFFFF)
        .big16(0xFFFF)
        .big16(2)
        .big16(0)
        .big16(0xFFFF)
        .big16(0xFFFF)
        .big16(0xFFFF);
    // Lightness is stored in hundredths here, so 5000 is L 50; with a and b at 0 that is the grey
    // 777777. The ASE row below stores the same L as 0.5 and has to give the same grey.
    Writer lab;
    lab.big16(1).big16(1).big16(7).big16(5000).big16(0).big16(0).big16(0);
    // The block's length is the sum of its fields: 2 for the empty name's length, 4 for the model,
    // 12 for three floats, 2 for the closing field. A field added below needs its bytes added
    // here, or the reader loses its place.
    Writer aseLab;
    aseLab.ascii("ASEF")
        .big16(1)
        .big16(0)
        .big32(1)
        .big16(1)
        .big32(2 + 4 + 12 + 2)
        .big16(0)
        .ascii("LAB ")
        .bigFloat(0.5f)
        .bigFloat(0)
        .bigFloat(0)
        .big16(2);
    Writer aseOdd;
    aseOdd.ascii("ASEF")
        .big16(1)
        .big16(0)
        .big32(1)
        .big16(1)
        .big32(2 + 4 + 4 + 2)
        .big16(0)
        .ascii("HSV ")
        .bigFloat(1)
        .big16(2);
    ByteList act = actFixture(false);
    // The first channel, 0x7CFF, is 31999, and divided by 257 that is 124.5, rounded up to 7D.
    // 0x1212 gives exactly 12, and 0xFF00 gives 254.0, which is FE.
    Writer scaled; // 16 bits a channel: scaled, not cut to the high byte (7C12FF)
    scaled.big16(1).big16(1).big16(0).big16(0x7CFF).big16(0x1212).big16(0xFF00).big16(0);
    // An unknown space costs just its own colour when another can be read; a file that has no
    // other, as the one named unknown above, is refused with a reason.
    Writer acoMixed; // an RGB colour and one of a space not known
    acoMixed.big16(1).big16(2).big16(0).big16(0xFFFF).big16(0).big16(0).big16(0);
    acoMixed.big16(3).big16(0).big16(0).big16(0).big16(0);
    Writer aseMixed;
    aseMixed.ascii("ASEF").big16(1).big16(0).big32(2);
    aseMixed.big16(1).big32(2 + 4 + 4 + 2).big16(0).ascii("HSV ").bigFloat(1).big16(2);
    aseMixed.big16(1).big32(2 + 4 + 4 + 2).big16(0).ascii("GRAY").bigFloat(0).big16(2);
    // The first 772 bytes still hold a trailer that says four, but at 800 bytes it does not count:
    // all 256 entries are expected, and one note for the extra bytes.
    ByteList longTable = actFixture(true);
    longTable.resize(800, 0xEE);
    // clang-format off
    QTest::newRow("ACO: version 2's names")      << bytes(acoFixture()) << "a.aco" << QStringList{"FF8000 Orange", "000000 Schwärze"};
    QTest::newRow("ACO: version 1 alone")        << bytes(aco1)          << "a.aco" << QStringList{"FF8000", "000000"};
    QTest::newRow("ACO: CMYK stored inverted")   << bytes(cmyk.bytes)    << "a.aco" << QStringList{"FFFFFF", "00FFFF"};
    QTest::newRow("ACO: Lab, L 50")              << bytes(lab.bytes)     << "a.aco" << QStringList{"777777"};
    QTest::newRow("ACO: an unknown space")       << bytes(unknown.bytes) << "a.aco" << QStringList{"reason: unbekanntes Farbmodell 3"};
    QTest::newRow("ASE: groups, GRAY 1 is white") << bytes(aseFixture()) << "a.ase" << QStringList{"FF0000 Rot", "FFFFFF Weiß"};
    QTest::newRow("ASE: LAB, L stored 0 to 1")   << bytes(aseLab.bytes)  << "a.ase" << QStringList{"777777"};
    QTest::newRow("ASE: an unknown model")       << bytes(aseOdd.bytes)  << "a.ase" << QStringList{"reason: unbekanntes Farbmodell HSV "};
    QTest::newRow("RIFF: every entry, the first") << bytes(riffFixture()) << "a.pal" << QStringList{"112233", "FF0000", "0000FF"};
    // The four colours follow from the fixture's rule: entry 2 is 02, FD, 01 and entry 3 is 03,
    // FC, 01, as i / 2 rounds down.
    QTest::newRow("ACT: its trailer's count")    << bytes(actFixture(true)) << "a.act" << QStringList{"00FF00", "01FE00/00", "02FD01", "03FC01"};
    QTest::newRow("ACO: a colour of a space not known passed over") << bytes(acoMixed.bytes) << "a.aco" << QStringList{"FF0000"};
    QTest::newRow("ASE: a colour of a model not known passed over") << bytes(aseMixed.bytes) << "a.ase" << QStringList{"000000"};
    QTest::newRow("ACO: 16 bits scaled, rounded") << bytes(scaled.bytes) << "a.aco" << QStringList{"7D12FE"};
    QTest::newRow("ACT: a size of neither")      << bytes(ByteList(769, 0)) << "a.act" << QStringList{"reason: beschädigt: 768 oder 772 Bytes erwartet, 769 gelesen"};
    // clang-format on
    QTest::newRow("ACT: 256 without a trailer") << bytes(act) << "a.act" << QStringList();
    QTest::newRow("ACT: longer than its trailer: the first 256")
        << bytes(longTable) << "a.act" << QStringList();
}

// The whole tables are checked apart and return early; all other rows compare the described list
// first, so that what follows may rely on a palette where colours were expected.
void TestForeignPalettes::binaryFormats() {
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(QStringList, colours);
    const ByteList bytes(content.begin(), content.end());
    const ForeignRead read = readNamed(bytes, name.toUtf8().constData());
    if (colours.isEmpty()) { // the whole table
        QVERIFY(read.palette);
        QCOMPARE(read.palette->colours.size(), std::size_t(256));
        QCOMPARE(hexOf(read.palette->colours[255]), QStringLiteral("FF007F"));
        // One note for the table of 800 bytes, none for the plain one of 768.
        QCOMPARE(read.palette->noted, std::size_t(content.size() > 772 ? 1 : 0));
        return;
    }
    QCOMPARE(described(read), colours);
    // This check hangs on the row's name: a row renamed so that it no longer ends in these words
    // still passes, but its note is no longer looked at.
    if (QByteArray(QTest::currentDataTag()).endsWith("passed over"))
        QCOMPARE(read.palette->noted, std::size_t(1));
    // Two colours in an .ase occur just in the row made from aseFixture, the one with a group.
    if (name.endsWith(".ase") && read.palette && read.palette->colours.size() == 2) {
        QCOMPARE(read.palette->groups, std::vector<std::string>{"Herbst"});
        QCOMPARE(read.palette->colours[0].group, 0);
        QCOMPARE(read.palette->colours[1].group, -1); // after the group's end
    }
}

void TestForeignPalettes::colourModels_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QString>("expected");
    // sRGB's primaries and white in CIELAB under D50 (Bradford), as ICC
    // workflows give them (Lindbloom's calculator), back to sRGB.
    // clang-format off
    QTest::newRow("Lab D50: red")   << "lab"  << QList<double>{54.29, 80.80, 69.89}   << "FF0000";
    QTest::newRow("Lab D50: green") << "lab"  << QList<double>{87.82, -79.29, 80.99}  << "00FF00";
    QTest::newRow("Lab D50: blue")  << "lab"  << QList<double>{29.57, 68.30, -112.03} << "0000FF";
    QTest::newRow("Lab D50: white") << "lab"  << QList<double>{100, 0, 0}             << "FFFFFF";
    QTest::newRow("CMYK: none")     << "cmyk" << QList<double>{0, 0, 0, 0}            << "FFFFFF";
    QTest::newRow("CMYK: cyan")     << "cmyk" << QList<double>{1, 0, 0, 0}            << "00FFFF";
    // Half black leaves 127.5 of 255, which is rounded up to 128, or 80.
    QTest::newRow("CMYK: half K")   << "cmyk" << QList<double>{0, 0, 0, 0.5}          << "808080";
    QTest::newRow("HSB: red")       << "hsb"  << QList<double>{0, 1, 1}               << "FF0000";
    // Hue 240 is pure blue at full brightness; half saturation lifts the other two channels to
    // 0.5, which is rounded to 80.
    QTest::newRow("HSB: 240, half") << "hsb"  << QList<double>{240, 0.5, 1}           << "8080FF";
    QTest::newRow("HSB: 360 is 0")  << "hsb"  << QList<double>{360, 1, 1}             << "FF0000";
    // clang-format on
}

// A model other than lab and cmyk is taken as HSB, so a new model in the rows needs a branch here
// as well. Lab and HSB use three values of the list, CMYK four.
void TestForeignPalettes::colourModels() {
    QFETCH(QString, model);
    QFETCH(QList<double>, values);
    QFETCH(QString, expected);
    const Rgb8 rgb = model == "lab"    ? RgbOfLabD50(values[0], values[1], values[2])
                     : model == "cmyk" ? RgbOfCmyk(values[0], values[1], values[2], values[3])
                                       : RgbOfHsb(values[0], values[1], values[2]);
    const int want = expected.toInt(nullptr, 16);
    // Within one step of 255: the published Lab values have two decimals.
    QVERIFY2(std::abs(rgb[0] - (want >> 16)) <= 1 && std::abs(rgb[1] - (want >> 8 & 0xFF)) <= 1 &&
                 std::abs(rgb[2] - (want & 0xFF)) <= 1,
             qPrintable(QString::asprintf("%02X%02X%02X", rgb[0], rgb[1], rgb[2])));
}

// The rows carry a number instead of the bytes; the test builds the fixture from it, in the order
// ACO, ASE, RIFF, ACT.
void TestForeignPalettes::cutAtEveryByte_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("name");
    QTest::newRow("ACO") << 0 << "a.aco";
    QTest::newRow("ASE") << 1 << "a.ase";
    QTest::newRow("RIFF") << 2 << "a.pal";
    QTest::newRow("ACT") << 3 << "a.act";
}

// Cut anywhere, a binary file gives a reason, never a crash or part of its
// colours as if whole; an .aco whose names are cut gives version 1's
// colours, all of them, and says the names were unreadable; an .act cut
// before its trailer is the plain table of 256.
void TestForeignPalettes::cutAtEveryByte() {
    QFETCH(int, which);
    QFETCH(QString, name);
    const ByteList whole = which == 0   ? acoFixture()
                           : which == 1 ? aseFixture()
                           : which == 2 ? riffFixture()
                                        : actFixture(true);
    // The uncut file has to be readable first, otherwise a reason for each cut would prove
    // nothing. Its number of colours is what a cut .aco is measured against.
    const ForeignRead full = readNamed(whole, name.toUtf8().constData());
    QVERIFY(full.palette);
    // From the empty file up to one byte short of the whole.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const ByteList cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
        const ForeignRead read = readNamed(cut, name.toUtf8().constData());
        if (!read.palette) {
            QVERIFY2(!read.reason.empty(), qPrintable(QString::number(length)));
            continue;
        }
        if (which == 3 && length == 768) { // the table without its trailer: a file of its own
            QCOMPARE(read.palette->colours.size(), std::size_t(256));
            continue;
        }
        // Past this point a palette came out of a cut file. That is allowed for ACO alone, and
        // from byte 24 on, where version 1 is complete.
        QVERIFY2(which == 0 && length >= 24, qPrintable(QString::number(length)));
        QCOMPARE(read.palette->colours.size(), full.palette->colours.size());
        // At exactly 24 bytes the file is a complete version 1 and there is nothing to report.
        // From byte 25 on a version 2 has begun and is cut, so a note is due.
        QVERIFY(!read.palette->notes.empty() || length == 24);
    }
}

// Both limits, the bytes of a file and its number of colours, are tried at one more than allowed;
// the colours are also tried at exactly the number allowed, which must still be read.
void TestForeignPalettes::bounds() {
    ByteList huge(kForeignMostBytes + 1, '0');
    QCOMPARE(readNamed(huge, "a.hex").reason, std::string("zu groß"));
    std::string many;
    for (std::size_t i = 0; i <= kForeignMostColours; ++i)
        many += "112233\n";
    QCOMPARE(readNamed(text(many), "a.hex").reason, std::string("zu groß"));
    // Seven characters are one line with its line end, so one colour fewer: just the limit.
    many.resize(many.size() - 7);
    QCOMPARE(readNamed(text(many), "a.hex").palette->colours.size(), kForeignMostColours);
}

// The two flags say what the format can hold, and so whether the test expects the written name and
// alpha back or an empty name and 255.
void TestForeignPalettes::roundTrip_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("names");
    QTest::addColumn<bool>("alpha");
    // clang-format off
    QTest::newRow("ASE")       << int(PaletteKind::AdobeExchange) << true  << false;
    QTest::newRow("ACO")       << int(PaletteKind::AdobeSwatch)   << true  << false;
    QTest::newRow("JASC")      << int(PaletteKind::Jasc)          << false << false;
    QTest::newRow("hex list")  << int(PaletteKind::HexList)       << false << false;
    QTest::newRow("Paint.NET") << int(PaletteKind::PaintNet)      << false << true;
    // clang-format on
}

// Written and read again: the same colours, 8 bits exact, every channel
// value once, with the names (umlauts and a character beyond 16 bits) and
// alpha where the format keeps them.
void TestForeignPalettes::roundTrip() {
    QFETCH(int, kind);
    QFETCH(bool, names);
    QFETCH(bool, alpha);
    ForeignPalette palette;
    // Blue keeps the low 8 bits of i * 7. As 7 is odd, the 256 products all differ there, so blue
    // too takes each value once, out of step with red: at i = 37 it is 259 - 256 = 3.
    for (int i = 0; i < 256; ++i) {
        ForeignColour colour;
        colour.red = std::uint8_t(i);
        colour.green = std::uint8_t(255 - i);
        colour.blue = std::uint8_t(i * 7);
        colour.alpha = std::uint8_t(255 - i / 2);
        colour.name = i == 0 ? "Grün äöü \xF0\x9F\x8E\xA8" : "Farbe " + std::to_string(i + 1);
        palette.colours.push_back(colour);
    }
    std::vector<unsigned char> bytes;
    // Any kind not listed is written as Paint.NET, so a new row in the data needs its own case
    // here.
    switch (PaletteKind(kind)) {
    case PaletteKind::AdobeExchange: bytes = WriteAdobeExchange(palette); break;
    case PaletteKind::AdobeSwatch:   bytes = WriteAdobeSwatches(palette); break;
    case PaletteKind::Jasc:          bytes = WriteJascPalette(palette); break;
    case PaletteKind::HexList:       bytes = WriteHexList(palette); break;
    default:                         bytes = WritePaintNetPalette(palette); break;
    }
    // The kind is given, not detected, so this tests the reader and the writer of one format
    // against each other. All 256 colours come back from Paint.NET too: the writer does not drop
    // those past 96.
    const ForeignRead read = ReadPaletteAs(PaletteKind(kind), PaletteBytes(bytes.data(), bytes.size()));
    QVERIFY2(read.palette, read.reason.c_str());
    QVERIFY(read.palette->notes.empty());
    QCOMPARE(read.palette->colours.size(), palette.colours.size());
    for (std::size_t i = 0; i < palette.colours.size(); ++i) {
        const ForeignColour& was = palette.colours[i];
        const ForeignColour& now = read.palette->colours[i];
        QCOMPARE(hexOf(now), hexOf(was));
        QCOMPARE(now.alpha, alpha ? was.alpha : std::uint8_t(255));
        QCOMPARE(now.name, names ? was.name : std::string());
    }
}

// The formats' own limits: ACO counts in 16 bits and is refused past
// them, Paint.NET's readers drop what is past 96 colours, an ASE name too
// long for its 16-bit length is cut and the file reads back.
void TestForeignPalettes::formatsLimits() {
    // The one palette is resized from step to step, so the order of the checks matters. Its
    // colours are unset ones; just their number is tested.
    ForeignPalette many;
    many.colours.resize(65536);
    QVERIFY(WriteRefusal(PaletteKind::AdobeSwatch, many).has_value());
    // The largest number that fits 16 bits. It is not only accepted but also written and read back
    // in full.
    many.colours.resize(65535);
    QVERIFY(!WriteRefusal(PaletteKind::AdobeSwatch, many).has_value());
    const std::vector<unsigned char> aco = WriteAdobeSwatches(many);
    const ForeignRead acoRead = ReadPaletteAs(PaletteKind::AdobeSwatch, PaletteBytes(aco.data(), aco.size()));
    QVERIFY2(acoRead.palette, acoRead.reason.c_str());
    QCOMPARE(acoRead.palette->colours.size(), std::size_t(65535));
    // One colour above Paint.NET's 96 is a loss to be told, not a refusal; for ACO the same
    // palette loses nothing.
    many.colours.resize(97);
    QVERIFY(WriteLoss(PaletteKind::PaintNet, many).has_value());
    QVERIFY(!WriteLoss(PaletteKind::AdobeSwatch, many).has_value());
    many.colours.resize(96);
    QVERIFY(!WriteLoss(PaletteKind::PaintNet, many).has_value());
    // 65,534 units of a name and a character beyond 16 bits at the cut: cut
    // before the pair.
    ForeignPalette named;
    named.colours.resize(1);
    // In UTF-16 the name has 65,533 units, then a pair of two, then two more, 65,537 in all. With
    // the closing zero counted in a 16-bit length, 65,534 units fit, and a plain cut there would
    // leave half of the pair.
    named.colours[0].name = std::string(65533, 'x') + "\xF0\x9F\x8E\xA8" + "yz";
    const std::vector<unsigned char> ase = WriteAdobeExchange(named);
    const ForeignRead aseRead = ReadPaletteAs(PaletteKind::AdobeExchange, PaletteBytes(ase.data(), ase.size()));
    QVERIFY2(aseRead.palette, aseRead.reason.c_str());
    QCOMPARE(aseRead.palette->colours.at(0).name, std::string(65533, 'x'));
}

// The text formats byte for byte as their programs publish them.
void TestForeignPalettes::writtenAsPublished() {
    // The second colour has an alpha and the first a name, so the texts also show what each format
    // leaves out: JASC and the hex list write neither, Paint.NET writes the alpha in front,
    // 800080FF.
    ForeignPalette palette;
    palette.colours = {ForeignColour{255, 0, 0, 255, "Rot"}, ForeignColour{0, 128, 255, 128, {}}};
    const auto asText = [](const std::vector<unsigned char>& bytes) {
        return std::string(bytes.begin(), bytes.end());
    };
    QCOMPARE(asText(WriteJascPalette(palette)),
             std::string("JASC-PAL\r\n0100\r\n2\r\n255 0 0\r\n0 128 255\r\n"));
    // Lower case and bare line feeds here, upper case and CRLF for Paint.NET: the comparison is
    // exact, so a change of either in a writer fails.
    QCOMPARE(asText(WriteHexList(palette)), std::string("ff0000\n0080ff\n"));
    QCOMPARE(asText(WritePaintNetPalette(palette)),
             std::string("; paint.net Palette File\r\n; Colors: 2\r\nFFFF0000\r\n800080FF\r\n"));
}

// No application object is created: nothing in these tests needs an event loop or a window.
QTEST_APPLESS_MAIN(TestForeignPalettes)
#include "tst_foreignpalettes.moc"
