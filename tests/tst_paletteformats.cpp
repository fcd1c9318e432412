// The palette formats of office, layout, vector and paint programs and of
// desktop themes, read from bytes made here by hand after the formats'
// descriptions: each format's main path and pitfalls, files cut at every
// byte, hostile XML, ZIP and JSON refused within their bounds, and the
// three written formats read back as written.
#include "palette/foreignpalette.h"
#include "palette/foreignwrite.h"
#include "palette/zipfront.h"
#include "support/palettebytes.h"

#include <QTest>

#include <chrono>

namespace {

// Copies the bytes with their explicit length, so NULs inside survive and a temporary list may be
// passed in.
QByteArray bytesOf(const ByteList& list) {
    return QByteArray(reinterpret_cast<const char*>(list.data()), qsizetype(list.size()));
}

// A colour book's string: a 32-bit count of UTF-16BE units, no closing zero.
Writer& bookString(Writer& w, std::u16string_view text) {
    // The count is in UTF-16 units, not bytes: "Grün" is written as 4 and followed by 8 bytes.
    w.big32(std::uint32_t(text.size()));
    for (const char16_t unit : text)
        w.big16(unit);
    return w;
}

// Builds one colour book for the given model number: 0 for RGB, 2 for CMYK, anything else for Lab.
// Title, prefix, postfix and an empty fourth string come first, then the numbers, then the colour
// records. Expected names combine these parts, so "Rot" is read back as "H Rot Q".
ByteList acbFixture(unsigned model) {
    Writer w;
    w.ascii("8BCB").big16(1).big16(3000);
    // Of such a localised string only the part after the equals sign is expected back, here
    // Herbstbuch. The colour named Blau below has the same form.
    bookString(w, u"$$$/colorbook/Herbst/title=Herbstbuch");
    bookString(w, u"H ");
    bookString(w, u" Q");
    bookString(w, u"");
    // The 4 is the number of records that follow and includes the padding ones, so each branch has
    // to write exactly four.
    w.big16(4).big16(8).big16(0).big16(model);
    // A record is its name, a six-character code and one byte per channel: three for RGB and Lab,
    // four for CMYK. The code has to be stepped over to reach the channels.
    const auto colour = [&](std::u16string_view name, std::initializer_list<unsigned> values) {
        bookString(w, name).ascii("CODE01");
        for (const unsigned v : values)
            w.u8(v);
    };
    if (model == 0) {
        colour(u"Rot", {255, 0, 0});
        colour(u"", {0, 0, 0}); // a page's padding
        colour(u"$$$/colorbook/Herbst/c2=Blau", {0, 0, 255});
        colour(u"Grün", {0, 255, 0});
    } else if (model == 2) { // inverted: 255 is no ink
        colour(u"Papier", {255, 255, 255, 255});
        colour(u"Cyan", {0, 255, 255, 255});
        // Padding is told by its empty name, not by its bytes: four zeros would otherwise be full
        // ink in every channel, a valid black.
        colour(u"", {0, 0, 0, 0});
        colour(u"Schwarz", {255, 255, 255, 0});
    } else {
        // L spans 0 to 255 here, and 128 in a or b stands for zero, so 255, 128, 128 is pure
        // white.
        colour(u"Weiß", {255, 128, 128});
        colour(u"Schwarz", {0, 128, 128});
        // Two padding records end this book. They fill the count up to four, yet must not show up
        // as colours.
        colour(u"", {0, 0, 0});
        colour(u"", {0, 0, 0});
    }
    return w.bytes;
}

// CorelDRAW's binary palettes of each version: a BGR colour, a CMYK one
// (0 to 100), one of an unknown model.
ByteList cplFixture(unsigned version) {
    Writer w;
    // Only the version is written high byte first; the wider numbers after it are little-endian.
    w.big16(version);
    // The version alone settles the layout: wide ones store names in 16-bit units, and spot ones
    // put four more bytes ahead of each colour. Mixing them up would shift every later field.
    const bool wide = version == 0xCCBC || version == 0xDDDC || version == 0xCDDC;
    const bool spot = version == 0xCDBC || version == 0xCDDD;
    const auto name = [&](std::u16string_view text) {
        // The length byte counts characters, not bytes. "Rötel" is 5 in both forms, followed by 5
        // bytes when narrow and 10 when wide.
        w.u8(unsigned(text.size()));
        for (const char16_t unit : text)
            wide ? w.little16(unit) : w.u8(unit);
    };
    if (version == 0xDCDC)
        name(u"Herbst");
    if (version == 0xDDDC) {
        // Offsets count from the start of the file. Version (2), header count (4) and three
        // headers of 8 bytes put the name at 30. Its length byte and six wide characters take 13
        // bytes, so the type lies at 43 and the colours at 45. Changing the name's length means
        // changing typeAt as well.
        const std::uint32_t nameAt = 2 + 4 + 3 * 8;
        const std::uint32_t typeAt = nameAt + 1 + 2 * 6;
        w.little32(3)
            .little32(0)
            .little32(nameAt)
            .little32(1)
            .little32(typeAt)
            .little32(2)
            .little32(typeAt + 2);
        name(u"Herbst");
        w.little16(0); // the type
    }
    // The number of colour records, counting the one with the unknown model; in the version with
    // headers, the third offset points here.
    w.little16(3);
    const auto colour = [&](unsigned model, std::initializer_list<unsigned> v,
                            std::u16string_view text) {
        if (spot)
            w.little32(7);
        // The model is followed by six bytes of zero, and then by four value bytes whatever the
        // model uses, so the name sits at the same distance in each record.
        w.little16(model).little16(0).little16(0).little16(0);
        for (const unsigned value : v)
            w.u8(value);
        name(text);
    };
    // The bytes run blue, green, red, so 33 22 11 is read back as 112233; the fourth byte is
    // unused by this model.
    colour(5, {0x33, 0x22, 0x11, 0}, u"Rötel");
    colour(2, {100, 0, 0, 0}, u"Cyan");
    // A model no reader knows: the colour is left out and noted once, but its record still has to
    // be complete for the file to be accepted.
    colour(99, {1, 2, 3, 4}, u"Fremd");
    return w.bytes;
}

// Builds a palette of two colours, each with four 16-bit values and a name of fixed width. The
// space number picks the branch: 10 and 11 share RGB data, 8 is CMYK, and anything else gets the
// HSV data.
ByteList jcwFixture(unsigned space) {
    Writer w;
    // The 2 is the number of colours and the closing 8 the width of each name, which the padding
    // below has to match.
    w.ascii("JCW").u8(1).little16(2).u8(space).u8(8);
    const auto colour = [&](std::initializer_list<unsigned> v, std::string_view name) {
        for (const unsigned value : v)
            w.little16(value);
        std::string padded(name);
        // Names carry no length of their own, so short ones are filled with NULs to 8 bytes. A
        // longer one would be cut here, which keeps the records evenly spaced.
        padded.resize(8, '\0');
        w.ascii(padded);
    };
    if (space == 10 || space == 11) {
        colour({10000, 0, 0, 0}, "Rot");
        // Full scale is 10000, so 5000 is one half: 127.5 of 255, rounded up to 0x80. That gives
        // 0080FF.
        colour({0, 5000, 10000, 0}, "Himmel\xE9"); // Latin-1
    } else if (space == 8) {
        colour({0, 0, 0, 0}, "Papier");
        colour({10000, 0, 0, 0}, "Cyan");
    } else {
        colour({0, 10000, 10000, 0}, "Rot"); // hue 0
        // The hue runs over 10000 too: 6667 is 0.6667 of a circle, about 240 degrees, which is
        // blue.
        colour({6667, 10000, 10000, 0}, "Blau");
    }
    return w.bytes;
}

// Packs a palette archive whose type and XML the caller picks, so that wrong types and older
// contents can be tried. The mimetype entry comes first and is the only one with its flag set;
// profiles adds an entry that the reader is expected to note.
ByteList kplFixture(std::string_view mime, std::string_view colorset, bool profiles = false) {
    std::vector<foreign::ZipEntry> entries{{"mimetype", text(mime), true},
                                           {"colorset.xml", text(colorset), false}};
    if (profiles)
        entries.push_back({"profiles.xml", text("<Profiles/>"), false});
    return foreign::WriteZip(entries);
}

// Holds one entry for each colour model plus YCbCr, which is to be left out and noted. Cyan has no
// Position and must still be read. The entry inside the group has to come last, because formats()
// checks the group of the last colour.
constexpr std::string_view kColorSet = R"(<?xml version="1.0" encoding="UTF-8"?>
<ColorSet version="2.0" name="Herbst" columns="4">
 <ColorSetEntry name="Rot" id="1" spot="false"><RGB r="1" g="0" b="0" space="sRGB-elle-V2-srgbtrc.icc"/><Position row="0" column="0"/></ColorSetEntry>
 <ColorSetEntry name="Weiß" id="2" spot="true"><Lab L="100" a="0" b="0"/><Position row="0" column="1"/></ColorSetEntry>
 <ColorSetEntry name="Cyan" id="3"><CMYK c="1" m="0" y="0" k="0"/></ColorSetEntry>
 <ColorSetEntry name="Fremd" id="4"><YCbCr Y="1" Cb="0" Cr="0"/></ColorSetEntry>
 <Group name="Grau" rows="1">
  <ColorSetEntry name="Mittelgrau" id="5"><Gray g="0.5"/><Position row="0" column="0"/></ColorSetEntry>
 </Group>
</ColorSet>
)";

// In version 1.0 the Lab values run from 0 to 1: L of 1 means 100 and 0.5 in a or b means zero, so
// this is white. Read by the 2.0 scale it would be nearly black. The blue uses the older element
// name sRGB.
constexpr std::string_view kOldColorSet = R"(<ColorSet version="1.0" name="Alt" columns="4">
 <ColorSetEntry name="Weiß"><Lab L="1" a="0.5" b="0.5"/></ColorSetEntry>
 <ColorSetEntry name="Blau"><sRGB r="0" g="0" b="1"/></ColorSetEntry>
</ColorSet>
)";

} // namespace

// Has no members: every test builds its own bytes in memory, so the tests can run alone or in any
// order.
class TestPaletteFormats : public QObject {
    Q_OBJECT
private slots:
    void detection_data();
    void detection();
    void formats_data();
    void formats();
    void cutAtEveryByte_data();
    void cutAtEveryByte();
    void hostileFiles_data();
    void hostileFiles();
    void written_data();
    void written();
    void writtenAsTheirProgramsNeed();
};

// Each row gives a file's first bytes, its name, the kind to be found and whether the ending alone
// is enough to claim the file. The kind is carried as an int so that -1 can stand for no palette.
void TestPaletteFormats::detection_data() {
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind"); // -1: none
    QTest::addColumn<bool>("claimed");
    // clang-format off
    QTest::newRow("colour book by its mark")      << QByteArray("8BCB\0\1", 6)                   << "a.acb"  << int(PaletteKind::ColourBook) << true;
    // Still detected as a colour book, so that reading it can give a precise reason;
    // formats_data() has the row for that refusal.
    QTest::newRow("colour book as XML: its own")  << QByteArray("<?xml version=\"1.0\"?><x/>")   << "a.acb"  << int(PaletteKind::ColourBook) << true;
    QTest::newRow("LibreOffice by its root")      << QByteArray("<?xml version=\"1.0\"?>\n<!-- x -->\n<ooo:color-table>") << "a.soc" << int(PaletteKind::LibreOffice) << true;
    QTest::newRow("Scribus by its root")          << QByteArray("\xEF\xBB\xBF<SCRIBUSCOLORS Name=\"x\">") << "Farben.xml" << int(PaletteKind::Scribus) << false;
    QTest::newRow("CorelDRAW XML by its root")    << QByteArray("<?xml version=\"1.0\"?><palette name=\"x\">") << "a.xml" << int(PaletteKind::CorelXml) << false;
    QTest::newRow("another XML: none")            << QByteArray("<?xml version=\"1.0\"?><project>")  << "pom.xml" << -1 << false;
    QTest::newRow("CorelDRAW binary by ending")   << QByteArray("\xCC\xDC", 2)                    << "a.cpl"  << int(PaletteKind::CorelBinary) << true;
    QTest::newRow("Krita by ending")              << QByteArray("PK\3\4", 4)                      << "a.kpl"  << int(PaletteKind::Krita) << true;
    // This name has no dot, so detection() skips the checks on endings and the last column goes
    // unused.
    QTest::newRow("sK1 by its mark")              << QByteArray("##sK1 palette\n")                << "a"      << int(PaletteKind::Sk1) << false;
    QTest::newRow("Xara by its mark")             << QByteArray("JCW\1", 4)                       << "a.bin"  << int(PaletteKind::Xara) << false;
    QTest::newRow("Sketch by ending")             << QByteArray("{}")                             << "a.sketchpalette" << int(PaletteKind::Sketch) << true;
    QTest::newRow("KDE by ending")                << QByteArray("[Colors:View]\n")                << "a.colors" << int(PaletteKind::KdeColours) << true;
    QTest::newRow("Skencil by its mark")          << QByteArray("##Sketch RGBPalette 0\n")        << "a.spl"  << int(PaletteKind::Skencil) << true;
    QTest::newRow("Windows theme by ending, listed by content (icon themes share it)") << QByteArray("[Theme]\n") << "index.theme" << int(PaletteKind::WindowsTheme) << false;
    QTest::newRow("a bare .pal of 768 bytes")     << QByteArray(768, '\0')                        << "a.pal"  << int(PaletteKind::RawTable) << false;
    QTest::newRow("a .pal of 769 bytes: none")    << QByteArray(769, '\0')                        << "a.pal"  << -1 << false;
    // Mark and blanks add up to 768 bytes, the exact size of a bare table, so this row fails if
    // the size is looked at before the mark.
    QTest::newRow("JASC before the bare table")   << (QByteArray("JASC-PAL\n") + QByteArray(759, ' ')) << "a.pal" << int(PaletteKind::Jasc) << false;
    QTest::newRow("a style sheet")                << QByteArray(":root {}")                       << "a.css"  << int(PaletteKind::StyleSheet) << false;
    // The capitals check that endings are compared without regard to case.
    QTest::newRow("SCSS")                         << QByteArray("$a: #fff;")                      << "a.SCSS" << int(PaletteKind::StyleSheet) << false;
    QTest::newRow("LESS")                         << QByteArray("@a: #fff;")                      << "a.less" << int(PaletteKind::StyleSheet) << false;
    // clang-format on
}

void TestPaletteFormats::detection() {
    QFETCH(QByteArray, start);
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(bool, claimed);
    const std::string fileName = name.toStdString();
    const std::optional<PaletteKind> found =
        DetectPaletteKind(PaletteBytes(reinterpret_cast<const unsigned char*>(start.constData()),
                                       std::size_t(start.size())),
                          fileName);
    QCOMPARE(found ? int(*found) : -1, kind);
    if (name.contains('.')) {
        QCOMPARE(EndingClaimsPalette(fileName), claimed);
        // A file that is detected must also pass the quick look at its name, or it would not be
        // offered at all. The exception is a.bin, known by its content alone. Names of files with
        // no palette may pass or fail.
        QVERIFY(MayBeForeignPalette(fileName) || kind == -1 || fileName == "a.bin");
    }
}

// Colours are written as six hex digits, then a slash and the alpha if it is not full, then the
// name. The notes column counts entries left out or otherwise remarked on. In rows that expect a
// reason, title and notes are placeholders that formats() does not compare.
void TestPaletteFormats::formats_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("colours"); // or "reason: …"
    QTest::addColumn<QString>("title");       // the palette's own name
    QTest::addColumn<int>("notes");
    // clang-format off
    QTest::newRow("colour book: RGB, localised names, padding, prefix and postfix")
        << bytesOf(acbFixture(0)) << "a.acb" << QStringList{"FF0000 H Rot Q", "0000FF H Blau Q", "00FF00 H Grün Q"} << "Herbstbuch" << 0;
    QTest::newRow("colour book: CMYK stored inverted")
        << bytesOf(acbFixture(2)) << "a.acb" << QStringList{"FFFFFF H Papier Q", "00FFFF H Cyan Q", "000000 H Schwarz Q"} << "Herbstbuch" << 0;
    QTest::newRow("colour book: Lab, L of 255, a and b around 128")
        << bytesOf(acbFixture(7)) << "a.acb" << QStringList{"FFFFFF H Weiß Q", "000000 H Schwarz Q"} << "Herbstbuch" << 0;
    QTest::newRow("colour book of another program: XML")
        << QByteArray("<?xml version=\"1.0\"?>\n<colorbook/>") << "a.acb" << QStringList{"reason: kein Farbbuch: XML einer anderen Anwendung"} << "" << 0;
    // The entry whose colour is the word "rot" is dropped and noted, without costing its
    // neighbours. The &amp; in a name has to be resolved.
    QTest::newRow("LibreOffice, office: prefix")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:color-table xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\">"
                      "<draw:color draw:name=\"Rot\" draw:color=\"#ff0000\"/><draw:color draw:name=\"Kaputt\" draw:color=\"rot\"/><draw:color draw:name=\"Blau &amp; Grün\" draw:color=\"#0000FF\"/></office:color-table>")
        << "a.soc" << QStringList{"FF0000 Rot", "0000FF Blau & Grün"} << "" << 1;
    QTest::newRow("OpenOffice, ooo: prefix")
        << QByteArray("<ooo:color-table xmlns:ooo=\"http://openoffice.org/2004/office\" xmlns:draw=\"d\"><draw:color draw:name=\"Grau\" draw:color=\"#808080\"/></ooo:color-table>")
        << "a.soc" << QStringList{"808080 Grau"} << "" << 0;
    // The text is 54 bytes long, so the byte named in the reason is the first one missing, counted
    // from one.
    QTest::newRow("LibreOffice, cut XML")
        << QByteArray("<ooo:color-table><draw:color draw:name=\"Grau\" draw:col") << "a.soc" << QStringList{"reason: beschädigt: kein lesbares XML (Byte 55)"} << "" << 0;
    // The CMYK hex form has two digits per ink with ff as full ink, while the separate attributes
    // run to 100. The second Rot is dropped, as the first keeps the name; it and the unknown HLS
    // space are the two notes.
    QTest::newRow("Scribus: every way of a colour, a name twice")
        << QByteArray("<?xml version=\"1.0\"?>\n<SCRIBUSCOLORS Name=\"Druck\">\n"
                      "<COLOR NAME=\"Rot\" RGB=\"#ff0000\"/>\n"
                      "<COLOR NAME=\"Cyan\" CMYK=\"#ff000000\" Spot=\"1\"/>\n"
                      "<COLOR NAME=\"Passer\" SPACE=\"CMYK\" C=\"100\" M=\"100\" Y=\"100\" K=\"100\" Register=\"1\"/>\n"
                      "<COLOR NAME=\"Blau\" SPACE=\"RGB\" R=\"0\" G=\"0\" B=\"255\"/>\n"
                      "<COLOR NAME=\"Weiß\" SPACE=\"Lab\" L=\"100\" A=\"0\" B=\"0\"/>\n"
                      "<COLOR NAME=\"Rot\" RGB=\"#00ff00\"/>\n"
                      "<COLOR NAME=\"Fremd\" SPACE=\"HLS\" H=\"1\"/>\n"
                      "</SCRIBUSCOLORS>\n")
        << "Farben.xml" << QStringList{"FF0000 Rot", "00FFFF Cyan", "000000 Passer", "0000FF Blau", "FFFFFF Weiß"} << "Druck" << 2;
    // An ink defined under colorspaces is mixed with white by its tint: red at 0.5 becomes FF8080.
    // An ink without a definition and a tint that is no number give the two notes. Both pages end
    // up in one list.
    QTest::newRow("CorelDRAW XML: models, an ink at half, two pages")
        << QByteArray("<?xml version=\"1.0\"?>\n<palette name=\"Corel\" guid=\"x\">\n"
                      "<colorspaces><cs name=\"PANTONE Rot\" fixedID=\"3\"><color cs=\"RGB\" tints=\"1,0,0\"/></cs></colorspaces>\n"
                      "<colors><page>\n"
                      "<color cs=\"RGB\" tints=\"0,0.5,1\" name=\"Himmel\"/>\n"
                      "<color cs=\"CMYK\" tints=\"0,0,0,1\" name=\"Schwarz\"/>\n"
                      "<color cs=\"PANTONE Rot\" tints=\"0.5\" name=\"Halbrot\"/>\n"
                      "</page><page>\n"
                      "<color cs=\"Gray\" tints=\"1\" name=\"Weiß\"/>\n"
                      "<color cs=\"HKS 13\" tints=\"1\" name=\"Fremd\"/>\n"
                      "<color cs=\"RGB\" tints=\"1,x,0\" name=\"Kaputt\"/>\n"
                      "</page></colors></palette>\n")
        << "a.xml" << QStringList{"0080FF Himmel", "000000 Schwarz", "FF8080 Halbrot", "FFFFFF Weiß"} << "Corel" << 2;
    QTest::newRow("CorelDRAW CCDC: BGR, CMYK of 100, an unknown model")
        << bytesOf(cplFixture(0xCCDC)) << "a.cpl" << QStringList{"112233 R\u00f6tel", "00FFFF Cyan"} << "" << 1;
    QTest::newRow("CorelDRAW CCBC: names in UTF-16")
        << bytesOf(cplFixture(0xCCBC)) << "a.cpl" << QStringList{"112233 R\u00f6tel", "00FFFF Cyan"} << "" << 1;
    QTest::newRow("CorelDRAW DCDC: the palette's name")
        << bytesOf(cplFixture(0xDCDC)) << "a.cpl" << QStringList{"112233 R\u00f6tel", "00FFFF Cyan"} << "Herbst" << 1;
    QTest::newRow("CorelDRAW DDDC: a table of headers")
        << bytesOf(cplFixture(0xDDDC)) << "a.cpl" << QStringList{"112233 R\u00f6tel", "00FFFF Cyan"} << "Herbst" << 1;
    QTest::newRow("CorelDRAW CDBC: spot inks")
        << bytesOf(cplFixture(0xCDBC)) << "a.cpl" << QStringList{"112233 R\u00f6tel", "00FFFF Cyan"} << "" << 1;
    // The reason shows the two version bytes in decimal: 0x12 is 18 and 0x34 is 52.
    QTest::newRow("CorelDRAW: another version")
        << QByteArray("\x12\x34\0\0", 4) << "a.cpl" << QStringList{"reason: beschädigt: unbekannte Version 18/52"} << "" << 0;
    QTest::newRow("Krita: models, a group, an unknown model")
        << bytesOf(kplFixture("application/x-krita-palette", kColorSet)) << "a.kpl"
        << QStringList{"FF0000 Rot", "FFFFFF Weiß", "00FFFF Cyan", "808080 Mittelgrau"} << "Herbst" << 1;
    // The single note comes from the extra profiles.xml entry; both colours themselves are read.
    QTest::newRow("Krita 1.0: Lab scaled, the older type, profiles said")
        << bytesOf(kplFixture("krita/x-colorset", kOldColorSet, true)) << "a.kpl"
        << QStringList{"FFFFFF Weiß", "0000FF Blau"} << "Alt" << 1;
    // The XML inside is valid, so it is the mimetype alone that gets this archive refused.
    QTest::newRow("Krita: another archive")
        << bytesOf(kplFixture("application/zip", kColorSet)) << "a.kpl" << QStringList{"reason: beschädigt: keine Krita-Palette"} << "" << 0;
    // The lines look like Python but are only matched as text. The spot colour is taken from its
    // first list, the RGB one, and an alpha of 0.5 becomes 80. The call and the LAB line are
    // noted, while set_columns and palette_end pass without a note.
    QTest::newRow("sK1: models, escapes, code never run")
        << QByteArray("##sK1 palette\nset_name(u'Herbst \\u00e4')\nset_columns(4)\n"
                      "color(['RGB', [1.0, 0.0, 0.0], 1.0, u'Rot'])\n"
                      "color(['CMYK', [0.0, 0.0, 0.0, 1.0], 1.0, 'Schwarz'])\n"
                      "color(['Gray', [1.0], 0.5, 'Wei\\xdf'])\n"
                      "color(['SPOT', [[0.0, 0.0, 1.0], [1.0, 1.0, 0.0, 0.0]], 1.0, 'Blau'])\n"
                      "color(__import__('os').system('touch /tmp/x'))\n"
                      "color(['LAB', [50, 0, 0], 1.0, 'Fremd'])\n"
                      "palette_end()\n")
        << "a.skp" << QStringList{"FF0000 Rot", "000000 Schwarz", "FFFFFF/80 Weiß", "0000FF Blau"} << "Herbst ä" << 2;
    QTest::newRow("Xara: RGB, Latin-1 names padded")
        << bytesOf(jcwFixture(10)) << "a.jcw" << QStringList{"FF0000 Rot", "0080FF Himmel\u00e9"} << "" << 0;
    QTest::newRow("Xara: spot RGB")
        << bytesOf(jcwFixture(11)) << "a.jcw" << QStringList{"FF0000 Rot", "0080FF Himmel\u00e9"} << "" << 0;
    QTest::newRow("Xara: CMYK")
        << bytesOf(jcwFixture(8)) << "a.jcw" << QStringList{"FFFFFF Papier", "00FFFF Cyan"} << "" << 0;
    QTest::newRow("Xara: HSV")
        << bytesOf(jcwFixture(12)) << "a.jcw" << QStringList{"FF0000 Rot", "0000FF Blau"} << "" << 0;
    // Eight digits carry the alpha at the end, so 00FF0080 is green at 80. The bare number 17 is
    // no colour and is noted.
    QTest::newRow("Sketch before 1.4: hex strings")
        << QByteArray("{\"compatibleVersion\":\"1.0\",\"pluginVersion\":\"1.1\",\"colors\":[\"#ff0000\",\"00FF0080\",17]}")
        << "a.sketchpalette" << QStringList{"FF0000", "00FF00/80"} << "" << 1;
    QTest::newRow("Sketch 2.0: objects, gradients left")
        << QByteArray("{\"compatibleVersion\":\"2.0\",\"colors\":[{\"name\":\"Rot\",\"red\":1,\"green\":0,\"blue\":0,\"alpha\":1},"
                      "{\"red\":0,\"green\":0,\"blue\":1,\"alpha\":0.5}],\"gradients\":[{\"x\":1}],\"images\":[]}")
        << "a.sketchpalette" << QStringList{"FF0000 Rot", "0000FF/80"} << "" << 0;
    QTest::newRow("Sketch: not JSON")
        << QByteArray("{\"colors\": [") << "a.sketchpalette" << QStringList{"reason: beschädigt: kein lesbares JSON"} << "" << 0;
    // This ending is shared with the colour schemes of the next row, so the content has to decide
    // between them. The value 300 exceeds a byte and is noted; the comment line is not.
    QTest::newRow("KolourPaint")
        << QByteArray("KDE RGB Palette\n# Kommentar\n255 0 0 Rot\n0 0 255\n300 0 0 zu viel\n")
        << "a.colors" << QStringList{"FF0000 Rot", "0000FF"} << "" << 1;
    // BackgroundNormal occurs twice and both are kept, since they belong to different groups. A
    // fourth number is the alpha: 128 becomes 80.
    QTest::newRow("KDE colour scheme: sections as groups, settings left")
        << QByteArray("[General]\nName=Abend\nColorScheme=Abend\n\n[Colors:View]\nBackgroundNormal=35,38,41\nForegroundNormal=252,252,252\n"
                      "[KDE]\ncontrast=4\n[Colors:Window]\nBackgroundNormal=49,54,59,128\n")
        << "a.colors" << QStringList{"232629 BackgroundNormal", "FCFCFC ForegroundNormal", "31363B/80 BackgroundNormal"} << "Abend" << 0;
    QTest::newRow("Skencil")
        << QByteArray("##Sketch RGBPalette 0\n1 0 0\tRot\n0.000 0.500 1.000\tHimmel blau\n2 0 0\tzu viel\n")
        << "a.spl" << QStringList{"FF0000 Rot", "0080FF Himmel blau"} << "" << 1;
    QTest::newRow("Windows theme")
        << QByteArray("; Windows\r\n[Theme]\r\nDisplayName=Herbst\r\n\r\n[Control Panel\\Colors]\r\nActiveTitle=0 84 227\r\nWindow=255 255 255\r\nHilight=kaputt\r\n\r\n[Control Panel\\Desktop]\r\nWallpaper=x.bmp\r\n")
        << "a.theme" << QStringList{"0054E3 ActiveTitle", "FFFFFF Window"} << "Herbst" << 1;
    QTest::newRow("Windows theme without colours")
        << QByteArray("[Theme]\r\nDisplayName=@themeui.dll,-2013\r\n") << "a.theme" << QStringList{"reason: keine Palette"} << "" << 0;
    // Only custom properties count, so the hover colour and the one inside the comment are
    // ignored. Properties holding a length or a var() reference are passed over without a note.
    // The short form #fff8 doubles each digit, giving FFFFFF with alpha 88.
    QTest::newRow("style sheet: custom properties of every form")
        << QByteArray("/* --kommentar: #123456; */\n:root {\n  --rot: #f00;\n  --himmel: rgb(0 128 255 / 50%);\n  --alt: rgba(0, 0, 255, 0.5);\n"
                      "  --gruen: hsl(120deg 100% 50%);\n  --abstand: 4px;\n  --bezug: var(--rot);\n  --halb: #00000080;\n  --kurz: #fff8;\n}\n"
                      "a:hover { color: #abcdef; }\n")
        << "a.css" << QStringList{"FF0000 --rot", "0080FF/80 --himmel", "0000FF/80 --alt", "00FF00 --gruen", "000000/80 --halb", "FFFFFF/88 --kurz"} << "" << 0;
    // A line comment hides its variable, !default is stripped from the value, and neither a map
    // nor the @media rule is taken for a colour.
    QTest::newRow("SCSS and LESS variables")
        << QByteArray("// $kommentar: #111;\n$primaer: #336699 !default;\n$karte: (a: #fff);\n@akzent: hsla(0, 100%, 50%, 1);\n@media screen { }\n")
        << "a.scss" << QStringList{"336699 $primaer", "FF0000 @akzent"} << "" << 0;
    QTest::newRow("a style sheet without colour variables: no palette")
        << QByteArray("body { color: #333; }\n") << "site.css" << QStringList{"reason: keine Palette"} << "" << 0;
    // clang-format on
    ByteList raw;
    // 256 entries of three bytes make the 768 of a bare table. Red rises while green falls, so
    // swapped channels or a shifted start would show in the first three colours.
    for (int i = 0; i < 256; ++i)
        raw.insert(raw.end(), {std::uint8_t(i), std::uint8_t(255 - i), 0x40});
    QTest::newRow("a bare table of 768 bytes")
        << bytesOf(raw) << "spiel.pal" << QStringList{"00FF40", "01FE40", "02FD40"} << "" << 0;
}

void TestPaletteFormats::formats() {
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(QStringList, colours);
    QFETCH(QString, title);
    QFETCH(int, notes);
    const ByteList bytes(content.begin(), content.end());
    const ForeignRead read = readNamed(bytes, name.toUtf8().constData());
    QStringList found = described(read);
    // A bare table has 256 colours; its row lists the first three only.
    if (read.palette && read.palette->colours.size() == 256)
        found = found.mid(0, 3);
    QCOMPARE(found, colours);
    // A refused file has no palette to look into, and its reason was compared above.
    if (!read.palette)
        return;
    QCOMPARE(QString::fromStdString(read.palette->name), title);
    QCOMPARE(int(read.palette->noted), notes);
    if (name.endsWith(".kpl") && title == "Herbst") {
        QCOMPARE(read.palette->groups, std::vector<std::string>{"Grau"});
        QCOMPARE(read.palette->colours.back().group, 0);
        // Group numbers index the list of groups; -1 marks a colour outside any group.
        QCOMPARE(read.palette->colours.front().group, -1);
    }
    if (name.endsWith(".colors") && title == "Abend") {
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(read.palette->groups, (std::vector<std::string>{"Colors:View", "Colors:Window"}));
        QCOMPARE(read.palette->colours.back().group, 1);
    }
}

// Picks formats where any missing byte can be noticed. A text palette cut at the end of a line
// would simply be a shorter valid one, so none is listed.
void TestPaletteFormats::cutAtEveryByte_data() {
    QTest::addColumn<QByteArray>("whole");
    QTest::addColumn<QString>("name");
    QTest::newRow("colour book") << bytesOf(acbFixture(0)) << "a.acb";
    QTest::newRow("CorelDRAW CCDC") << bytesOf(cplFixture(0xCCDC)) << "a.cpl";
    QTest::newRow("CorelDRAW DDDC") << bytesOf(cplFixture(0xDDDC)) << "a.cpl";
    QTest::newRow("CorelDRAW CDBC") << bytesOf(cplFixture(0xCDBC)) << "a.cpl";
    QTest::newRow("Xara") << bytesOf(jcwFixture(10)) << "a.jcw";
    QTest::newRow("Krita") << bytesOf(kplFixture("krita/x-colorset", kColorSet)) << "a.kpl";
}

// Cut anywhere, a binary file gives a reason, never a crash or part of its
// colours as if whole.
void TestPaletteFormats::cutAtEveryByte() {
    QFETCH(QByteArray, whole);
    QFETCH(QString, name);
    const ByteList all(whole.begin(), whole.end());
    // The whole file has to be readable first; otherwise the refusals below would prove nothing
    // about the cuts.
    QVERIFY(readNamed(all, name.toUtf8().constData()).palette);
    // Starts with the empty file and stops one byte short of the whole. Each cut gets a vector of
    // its own, so reading past the cut also means reading past the memory that holds it.
    for (std::size_t length = 0; length < all.size(); ++length) {
        const ByteList cut(all.begin(), all.begin() + std::ptrdiff_t(length));
        const ForeignRead read = readNamed(cut, name.toUtf8().constData());
        QVERIFY2(!read.palette,
                 qPrintable(
                     QStringLiteral("cut at %1: %2").arg(length).arg(described(read).join(", "))));
        QVERIFY(!read.reason.empty());
    }
}

void TestPaletteFormats::hostileFiles_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n";
    // lol1 holds ten times lol, and each further entity ten times the one before. Fully expanded,
    // lol9 would be a thousand million copies of three letters, about 3 GB.
    for (int i = 1; i <= 9; ++i) {
        laughs += QStringLiteral(" <!ENTITY lol%1 \"").arg(i).toUtf8();
        for (int k = 0; k < 10; ++k)
            laughs += QStringLiteral("&lol%1;")
                          .arg(i - 1 == 0 ? QString() : QString::number(i - 1))
                          .toUtf8();
        laughs += "\">\n";
    }
    const QByteArray table = "<ooo:color-table><draw:color draw:name=\"&lol9;\" "
                             "draw:color=\"#ff0000\"/></ooo:color-table>";
    QTest::newRow("billion laughs") << laughs + "]>\n" + table << "a.soc"
                                    << "XML mit eigenen Entitäten: nicht gelesen";
    QTest::newRow("an external entity")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE x [<!ENTITY geheim SYSTEM "
                      "\"file:///etc/shadow\">]>\n"
                      "<SCRIBUSCOLORS><COLOR NAME=\"&geheim;\" RGB=\"#ff0000\"/></SCRIBUSCOLORS>")
        << "a.soc"
        << "XML mit eigenen Entitäten: nicht gelesen";
    // Nine MiB of blanks pack into some kilobytes.
    const ByteList bomb =
        foreign::WriteZip({{"mimetype", text("krita/x-colorset"), true},
                           {"colorset.xml", ByteList(std::size_t(9) << 20, ' '), false}});
    // Confirms that the archive itself is small, so the refusal can only come from the size of
    // what it unpacks to.
    QVERIFY(bomb.size() < 64 * 1024);
    QTest::newRow("a ZIP that unpacks past the bound") << bytesOf(bomb) << "a.kpl"
                                                       << "zu groß";
    // The brackets are never closed, yet the reason names the depth: the limit has to apply while
    // brackets are being opened, before the text turns out to be incomplete.
    QTest::newRow("JSON nested a million deep") << QByteArray(1000000, '[') << "a.sketchpalette"
                                                << "beschädigt: zu tief verschachtelt";
    // These 70001 entries are plain numbers, not colours, so the bound has to count entries rather
    // than usable colours.
    QTest::newRow("JSON of more entries than a palette holds")
        << "{\"colors\":[" + QByteArray("0,").repeated(70000) + "0]}"
        << "a.sketchpalette"
        << "zu groß";
    QTest::newRow("a Python call never run")
        << QByteArray("##sK1 palette\nexec(open('/etc/passwd').read())\n") << "a.skp"
        << "keine Palette";
}

// Refused with a reason, in bounded time and memory (a test that expands
// what it should not runs out of either).
void TestPaletteFormats::hostileFiles() {
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const ByteList bytes(content.begin(), content.end());
    const ForeignRead read = readNamed(bytes, name.toUtf8().constData());
    // The exact reason matters: a refusal for another cause, such as merely broken XML, would not
    // show that the intended bound took effect.
    QCOMPARE(QString::fromStdString(read.reason), reason);
    QVERIFY(!read.palette);
}

void TestPaletteFormats::written_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("LibreOffice") << int(PaletteKind::LibreOffice) << "a.soc";
    // The general .xml ending does not name the kind, so this file must be recognised by the root
    // element that was written.
    QTest::newRow("Scribus") << int(PaletteKind::Scribus) << "a.xml";
    QTest::newRow("Krita") << int(PaletteKind::Krita) << "a.kpl";
}

// Written and read again: every 8-bit channel value, the names (umlauts,
// XML's own characters); a name twice made unique, none given as the value.
void TestPaletteFormats::written() {
    QFETCH(int, kind);
    QFETCH(QString, name);
    ForeignPalette palette;
    palette.name = "Herbst & <Winter>";
    for (unsigned v = 0; v < 256; ++v) {
        ForeignColour colour;
        colour.red = std::uint8_t(v);
        colour.green = std::uint8_t(255 - v);
        // The product wraps at 256. As 7 is odd, the 256 results are all different, so blue takes
        // every value just as red and green do.
        colour.blue = std::uint8_t(v * 7);
        colour.name = v == 0   ? "Grün \"1\" & <Blau>"
                      : v == 1 ? "Grün \"1\" & <Blau>"
                      : v == 2 ? ""
                               : "F" + std::to_string(v);
        palette.colours.push_back(colour);
    }
    const ByteList bytes = kind == int(PaletteKind::LibreOffice) ? WriteLibreOfficePalette(palette)
                           : kind == int(PaletteKind::Scribus)   ? WriteScribusColours(palette)
                                                                 : WriteKritaPalette(palette);
    const ForeignRead read = readNamed(bytes, name.toUtf8().constData());
    QVERIFY2(read.palette, read.reason.c_str());
    QCOMPARE(int(read.palette->kind), kind);
    QCOMPARE(read.palette->colours.size(), palette.colours.size());
    for (std::size_t i = 0; i < 256; ++i) {
        QCOMPARE(hexOf(read.palette->colours[i]), hexOf(palette.colours[i]));
        // Colour 2 has no name; its channels 2, 253 and 14 give #02fd0e where the format needs
        // one. Likewise the repeated name of colour 1 gets a 2 appended. The Krita file keeps the
        // empty and the double name as they are.
        const std::string expected = i == 2 ? (kind == int(PaletteKind::Krita) ? "" : "#02fd0e")
                                     : i == 1 && kind != int(PaletteKind::Krita)
                                         ? palette.colours[i].name + " 2"
                                         : palette.colours[i].name;
        QCOMPARE(read.palette->colours[i].name, expected);
    }
    // The LibreOffice file is left out because the palette's own name is not expected back from
    // it.
    if (kind != int(PaletteKind::LibreOffice))
        QCOMPARE(read.palette->name, palette.name);
}

// What each program's own reader needs to find in the bytes.
void TestPaletteFormats::writtenAsTheirProgramsNeed() {
    ForeignPalette palette;
    palette.name = "Herbst";
    palette.colours.push_back(ForeignColour{255, 0, 0, 255, "Rot", -1});
    const auto start = [](const ByteList& bytes) {
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    };
    const QByteArray soc = start(WriteLibreOfficePalette(palette));
    // These checks compare text, not parsed XML, so they also fix the spacing and the order of
    // attributes, which a general XML reader would not care about.
    QVERIFY(soc.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ooo:color-table "));
    QVERIFY(soc.contains("xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""));
    QVERIFY(soc.contains("xmlns:ooo=\"http://openoffice.org/2004/office\""));
    QVERIFY(soc.contains("<draw:color draw:name=\"Rot\" draw:color=\"#ff0000\" />"));
    const QByteArray scribus = start(WriteScribusColours(palette));
    QVERIFY(scribus.contains("<SCRIBUSCOLORS Name=\"Herbst\">"));
    QVERIFY(scribus.contains("<COLOR RGB=\"#ff0000\" NAME=\"Rot\" />"));
    // A ZIP's first local header: the signature, "stored" (method 0) at
    // byte 8, the name at 30, the type right after it, readable as is.
    const QByteArray kpl = start(WriteKritaPalette(palette));
    QVERIFY(kpl.startsWith("PK\x03\x04"));
    QCOMPARE(int(kpl[8]) | int(kpl[9]) << 8, 0);
    // The casts to an unsigned byte matter: a plain char of 128 or more may be negative and would
    // spoil the sum.
    const int nameLength = int(std::uint8_t(kpl[26])) | int(std::uint8_t(kpl[27])) << 8;
    const int extraLength = int(std::uint8_t(kpl[28])) | int(std::uint8_t(kpl[29])) << 8;
    QCOMPARE(kpl.mid(30, nameLength), QByteArray("mimetype"));
    // The extra field lies between name and content, so its length has to be added even when it is
    // zero; then the type starts at 30 + 8 = 38. It is 27 characters long.
    QCOMPARE(kpl.mid(30 + nameLength + extraLength, 27), QByteArray("application/x-krita-palette"));
    const ForeignRead read = readNamed(ByteList(kpl.begin(), kpl.end()), "a.kpl");
    QVERIFY(read.palette);
}

// Makes a main() without an application object, as no test here needs an event loop.
QTEST_APPLESS_MAIN(TestPaletteFormats)
#include "tst_paletteformats.moc"
