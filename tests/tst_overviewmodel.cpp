// The overview's rows without a window: search, sort and placement as pure
// functions over the rows, the settings section, and the model's rows as
// reading and the folder's changes cross each other.
#include "overview/overviewmodel.h"
#include "overview/overviewsettings.h"
#include "overview/placetext.h"
#include "platform/color.h"
#include "platform/inifile.h"
#include "platform/readlane.h"
#include "support/files.h"
#include "widgets/sidewindow.h"

#include <QDir>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include <thread>

using namespace testsupport;

namespace {

NameList sortedNames(const QList<QByteArray>& names) {
    NameList list;
    for (const QByteArray& name : names)
        list.append(name.constData(), static_cast<std::size_t>(name.size()));
    list.sortNoCase();
    return list;
}

QStringList texts(const std::vector<ShownRow>& shown) {
    QStringList out;
    for (const ShownRow& s : shown)
        out << s.row->text;
    return out;
}

// A palette of the given colours in slots 1, 2, ...
Palette paletteOf(const QList<TColor>& colours) {
    Palette palette{};
    for (qsizetype i = 0; i < colours.size(); ++i)
        palette[static_cast<std::size_t>(i)] = {true, colours[i]};
    return palette;
}

TColor rgb(int red, int green, int blue) {
    return red | (green << 8) | (blue << 16);
}

QList<QRgb> coloursOf(const OverviewModel& model, const QByteArray& name) {
    QList<QRgb> colours;
    const OverviewRow& row = *model.At(model.RowOf(name)).row;
    for (const Swatch& swatch : row.swatches)
        colours << (swatch.colour & 0xFFFFFFu);
    return colours;
}

} // namespace

Q_DECLARE_METATYPE(MarkSize)

class TestOverviewModel : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void placeFitted_data();
    void placeFitted();

    void sortsByName_data();
    void sortsByName();
    void sortsByColours_data();
    void sortsByColours();
    void sortsByJudgement_data();
    void sortsByJudgement();
    void sortsForMarkSize_data();
    void sortsForMarkSize();
    void alikeFirstAndGrouped();
    void favourites_data();
    void favourites();
    void findsGermanSpellings_data();
    void findsGermanSpellings();
    void colourQuery_data();
    void colourQuery();
    void opaqueColourFoundFirst();
    void placesBeside_data();
    void placesBeside();
    void fitsToScreen_data();
    void fitsToScreen();
    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void readingMeetsChanges_data();
    void readingMeetsChanges();
    void batchIsOneLayout();
    void rowsInViewReadFirst();
    void groupedBeside();
};

void TestOverviewModel::cleanup() {
    ReadPoolPolicy::SetGateForTesting({});
    ReadLane::SetGateForTesting({});
    ReadLane::SetPatienceForTesting(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
}

void TestOverviewModel::sortsByName_data() {
    QTest::addColumn<QList<QByteArray>>("names"); // as the folder holds them
    QTest::addColumn<QStringList>("sorted");
    // clang-format off
    QTest::newRow("digits by value")     << QList<QByteArray>{"Palette 10.qvp", "Palette 2.qvp", "Palette 1.qvp"} << QStringList{"Palette 1.qvp", "Palette 2.qvp", "Palette 10.qvp"};
    QTest::newRow("leading zeros")       << QList<QByteArray>{"b 010.qvp", "b 9.qvp"} << QStringList{"b 9.qvp", "b 010.qvp"};
    QTest::newRow("umlaut with vowel")   << QList<QByteArray>{"Zebra.qvp", "Äpfel.qvp", "Birne.qvp"} << QStringList{"Äpfel.qvp", "Birne.qvp", "Zebra.qvp"};
    QTest::newRow("ß as ss")             << QList<QByteArray>{"Strasse b.qvp", "Straße a.qvp", "Strase.qvp"} << QStringList{"Strase.qvp", "Straße a.qvp", "Strasse b.qvp"};
    QTest::newRow("case ignored")        << QList<QByteArray>{"beta.qvp", "Alpha.qvp", "GAMMA.qvp"} << QStringList{"Alpha.qvp", "beta.qvp", "GAMMA.qvp"};
    QTest::newRow("Latin-1 bytes")       << QList<QByteArray>{"\xD6l.qvp", "Nuss.qvp", "Pfeffer.qvp"} << QStringList{"Nuss.qvp", QFile::decodeName("\xD6l.qvp"), "Pfeffer.qvp"};
    QTest::newRow("equal keys: list order") << QList<QByteArray>{"Grun.qvp", "Grün.qvp", "grün.qvp"} << QStringList{"Grun.qvp", "Grün.qvp", "grün.qvp"};
    // clang-format on
}

void TestOverviewModel::sortsByName() {
    QFETCH(QList<QByteArray>, names);
    QFETCH(QStringList, sorted);
    OverviewRows rows;
    rows.Reset(sortedNames(names));
    QStringList listOrder;
    for (std::size_t i = 0; i < rows.size(); ++i)
        listOrder << rows.at(i).text;
    QCOMPARE(texts(Arrange(rows, {}, OverviewSort::List)), listOrder);
    QCOMPARE(texts(Arrange(rows, {}, OverviewSort::Name)), sorted);
}

void TestOverviewModel::sortsByColours_data() {
    QTest::addColumn<int>("sort");
    QTest::addColumn<QStringList>("sorted");
    // a: dark reds and a dark blue; b: light grey only; c: yellows and orange; d: unread;
    // e: blue, cyan, light blue; f: unreadable. Changed: a oldest ... e newest.
    QTest::newRow("Geändert, newest first")
        << int(OverviewSort::Changed) << QStringList{"e", "c", "b", "a", "d", "f"};
    QTest::newRow("Helligkeit, dark first")
        << int(OverviewSort::Lightness) << QStringList{"a", "e", "b", "c", "d", "f"};
    QTest::newRow("Farbton, greys last")
        << int(OverviewSort::Hue) << QStringList{"a", "c", "e", "b", "d", "f"};
    QTest::newRow("Anzahl Farben, most first")
        << int(OverviewSort::Count) << QStringList{"a", "c", "e", "b", "d", "f"};
}

void TestOverviewModel::sortsByColours() {
    QFETCH(int, sort);
    QFETCH(QStringList, sorted);
    OverviewRows rows;
    rows.Reset(sortedNames({"a", "b", "c", "d", "e", "f"}));
    const auto key = [](std::int64_t changed) { return FileKey{1, 1, 100, changed}; };
    rows.Find("a")->SetPalette(paletteOf({rgb(100, 0, 0), rgb(140, 10, 10), rgb(0, 0, 120)}),
                               key(1));
    rows.Find("b")->SetPalette(paletteOf({rgb(200, 200, 200)}), key(2));
    rows.Find("c")->SetPalette(paletteOf({rgb(255, 255, 0), rgb(230, 230, 40), rgb(255, 160, 0)}),
                               key(3));
    rows.Find("e")->SetPalette(paletteOf({rgb(0, 0, 255), rgb(0, 200, 255), rgb(120, 160, 255)}),
                               key(5));
    rows.Find("f")->SetUnreadable(FileKey{});
    QCOMPARE(texts(Arrange(rows, {}, OverviewSort(sort))), sorted);
}

void TestOverviewModel::sortsByJudgement_data() {
    QTest::addColumn<int>("sort");
    QTest::addColumn<int>("deficiency");
    QTest::addColumn<QStringList>("sorted");
    // p: red and a brown that deuteranopes see alike; q: black and white;
    // r: black, nearly black and white; s: one colour; t: unread.
    // clang-format off
    QTest::newRow("Unterscheidbarkeit, normal")       << int(OverviewSort::Distinguishable) << int(Deficiency::None)   << QStringList{"r", "p", "q", "s", "t"};
    QTest::newRow("Unterscheidbarkeit, Deuteranopie") << int(OverviewSort::Distinguishable) << int(Deficiency::Deutan) << QStringList{"p", "r", "q", "s", "t"};
    QTest::newRow("Unterscheidbarkeit, Protanopie")   << int(OverviewSort::Distinguishable) << int(Deficiency::Protan) << QStringList{"r", "p", "q", "s", "t"};
    // By share: q's one pair of one, r's two of three, p's none of one.
    QTest::newRow("Lesbare Paare, most first")        << int(OverviewSort::Readable)        << int(Deficiency::Deutan) << QStringList{"q", "r", "p", "s", "t"};
    // clang-format on
}

// The sorts by judgement: the smallest distance under the chosen vision
// (worked out again when the vision changes), the pairs reaching AA.
// The sort by distinguishability judges for the size of the marks: x's
// pair differs much as areas but on no axis enough for points; y's greys
// differ less as areas, enough in lightness for points.
void TestOverviewModel::sortsForMarkSize_data() {
    QTest::addColumn<MarkSize>("size");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("areas") << MarkSize::Areas << QStringList{"y", "x"};
    QTest::newRow("points") << MarkSize::Points << QStringList{"x", "y"};
}

void TestOverviewModel::sortsForMarkSize() {
    QFETCH(MarkSize, size);
    QFETCH(QStringList, sorted);
    OverviewRows rows;
    rows.Reset(sortedNames({"x", "y"}));
    const FileKey key{1, 1, 100, 1};
    rows.Find("x")->SetPalette(paletteOf({rgb(0x77, 0x77, 0x77), rgb(0x99, 0x84, 0x89)}), key);
    rows.Find("y")->SetPalette(paletteOf({rgb(0x77, 0x77, 0x77), rgb(0x92, 0x92, 0x92)}), key);
    OverviewOrder order;
    order.sort = OverviewSort::Distinguishable;
    order.size =
        size == MarkSize::Areas ? MarkSize::Points : MarkSize::Areas; // kept, then asked anew
    Arrange(rows, {}, order);
    order.size = size;
    QCOMPARE(texts(Arrange(rows, {}, order)), sorted);
}

void TestOverviewModel::sortsByJudgement() {
    QFETCH(int, sort);
    QFETCH(int, deficiency);
    QFETCH(QStringList, sorted);
    OverviewRows rows;
    rows.Reset(sortedNames({"p", "q", "r", "s", "t"}));
    const FileKey key{1, 1, 100, 1};
    rows.Find("p")->SetPalette(paletteOf({rgb(255, 0, 0), rgb(0xC8, 0x73, 0)}), key);
    rows.Find("q")->SetPalette(paletteOf({rgb(0, 0, 0), rgb(255, 255, 255)}), key);
    rows.Find("r")->SetPalette(paletteOf({rgb(0, 0, 0), rgb(6, 6, 6), rgb(255, 255, 255)}), key);
    rows.Find("s")->SetPalette(paletteOf({rgb(10, 20, 30)}), key);
    // Asked under normal vision first: another vision is worked out anew.
    Arrange(rows, {}, OverviewSort::Distinguishable);
    QCOMPARE(texts(Arrange(rows, {}, OverviewSort(sort), Vision{Deficiency(deficiency), 1.0})),
             sorted);
}

// "Ähnliche zuerst": the shown palette at the top, then by the distance of
// the matched colours (a reordered copy before a nudged one, before one with
// a colour more, before another palette), unread rows last; system colours
// as the grid draws them. "Doppelte finden" groups the copies only.
void TestOverviewModel::alikeFirstAndGrouped() {
    OverviewRows rows;
    rows.Reset(sortedNames(
        {"Herbst", "Herbst kopie", "Herbst mehr", "Herbst neu", "Meer", "System", "x"}));
    const FileKey key{1, 1, 100, 1};
    const TColor red = rgb(200, 30, 20), orange = rgb(240, 140, 0), brown = rgb(120, 70, 20);
    rows.Find("Herbst")->SetPalette(paletteOf({red, orange, brown}), key);
    rows.Find("Herbst kopie")->SetPalette(paletteOf({brown, red, orange}), key);
    rows.Find("Herbst neu")->SetPalette(paletteOf({rgb(202, 31, 21), orange, brown}), key);
    rows.Find("Herbst mehr")->SetPalette(paletteOf({red, orange, brown, rgb(255, 255, 255)}), key);
    rows.Find("Meer")->SetPalette(paletteOf({rgb(0, 0, 255), rgb(0, 0, 128), rgb(0, 200, 255)}),
                                  key);
    rows.Find("System")->SetPalette(paletteOf({TColor(clBtnFace)}), key);
    AlikeReference like{"Herbst", rows.Find("Herbst")->Lab(), 1};
    OverviewOrder order;
    order.sort = OverviewSort::Alike;
    order.like = &like;
    QCOMPARE(texts(Arrange(rows, {}, order)), (QStringList{"Herbst", "Herbst kopie", "Herbst neu",
                                                           "Herbst mehr", "Meer", "System", "x"}));
    // The colour more costs its distance to the nearest of the others.
    const auto lab = [](TColor colour) { return ToOkLab(ToQColor(colour).rgb()); };
    const OkLab white = lab(rgb(255, 255, 255));
    QCOMPARE(rows.Find("Herbst mehr")->Alike(like),
             std::min({ColourDistance(white, lab(red)), ColourDistance(white, lab(orange)),
                       ColourDistance(white, lab(brown))}) /
                 4);
    // Another palette compared with: the distances are worked out anew.
    AlikeReference system{"", {}, 2};
    system.colours.colours[0] = ToOkLab(ToQColor(clBtnFace).rgb());
    system.colours.count = 1;
    QCOMPARE(rows.Find("System")->Alike(system), 0.0);
    order.like = &system;
    QCOMPARE(texts(Arrange(rows, {}, order)).first(), QStringLiteral("System"));

    const AlikeGroups groups = FindAlikeGroups(rows);
    order.duplicates = &groups;
    const std::vector<ShownRow> shown = Arrange(rows, {}, order);
    QCOMPARE(texts(shown), (QStringList{"Herbst", "Herbst kopie", "Herbst neu"}));
    QVERIFY(
        std::all_of(shown.begin(), shown.end(), [](const ShownRow& s) { return s.group == 1; }));
}

void TestOverviewModel::favourites_data() {
    QTest::addColumn<bool>("only");
    QTest::addColumn<bool>("first");
    QTest::addColumn<int>("sort");
    QTest::addColumn<QStringList>("shown");
    // b and d are starred; a oldest ... d newest.
    // clang-format off
    QTest::newRow("none")                     << false << false << int(OverviewSort::Name)    << QStringList{"a", "b", "c", "d"};
    QTest::newRow("only favourites")          << true  << false << int(OverviewSort::Name)    << QStringList{"b", "d"};
    QTest::newRow("favourites first")         << false << true  << int(OverviewSort::Name)    << QStringList{"b", "d", "a", "c"};
    QTest::newRow("first, newest first")      << false << true  << int(OverviewSort::Changed) << QStringList{"d", "b", "c", "a"};
    QTest::newRow("only wins over first")     << true  << true  << int(OverviewSort::Changed) << QStringList{"d", "b"};
    // clang-format on
}

void TestOverviewModel::favourites() {
    QFETCH(bool, only);
    QFETCH(bool, first);
    QFETCH(int, sort);
    QFETCH(QStringList, shown);
    OverviewRows rows;
    rows.Reset(sortedNames({"a", "b", "c", "d"}));
    std::int64_t changed = 0;
    for (const char* name : {"a", "b", "c", "d"})
        rows.Find(name)->SetPalette(paletteOf({rgb(1, 2, 3)}), FileKey{1, 1, 100, ++changed});
    rows.Find("b")->favourite = true;
    rows.Find("d")->favourite = true;
    OverviewOrder order;
    order.sort = OverviewSort(sort);
    order.favouritesOnly = only;
    order.favouritesFirst = first;
    QCOMPARE(texts(Arrange(rows, {}, order)), shown);
}

void TestOverviewModel::findsGermanSpellings_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found");
    // clang-format off
    QTest::newRow("ss finds ß")          << "strasse" << QStringList{"Hauptstrasse.qvp", "Straße.qvp"};
    QTest::newRow("ß finds ss")          << "straße"  << QStringList{"Hauptstrasse.qvp", "Straße.qvp"};
    QTest::newRow("ue finds ü")          << "gruen"   << QStringList{"Gruene Welle.qvp", "Grün.qvp"};
    QTest::newRow("ü finds ue")          << "grün"    << QStringList{"Gruene Welle.qvp", "Grün.qvp"};
    QTest::newRow("u finds ü")           << "grun"    << QStringList{"Grün.qvp"};
    QTest::newRow("ae finds ä, any case") << "BAER"   << QStringList{"Bär.qvp"};
    QTest::newRow("oe finds ö")          << "oel"     << QStringList{"Öl.qvp"};
    // clang-format on
}

void TestOverviewModel::findsGermanSpellings() {
    QFETCH(QString, query);
    QFETCH(QStringList, found);
    OverviewRows rows;
    rows.Reset(sortedNames({"Straße.qvp", "Hauptstrasse.qvp", "Grün.qvp", "Gruene Welle.qvp",
                            "Bär.qvp", "Öl.qvp", "Meer.qvp"}));
    QStringList got = texts(Arrange(rows, OverviewQuery::Parse(query), OverviewSort::List));
    got.sort();
    QCOMPARE(got, found);
}

void TestOverviewModel::colourQuery_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    // clang-format off
    QTest::newRow("#RRGGBB")         << "#33AA77"          << int(OverviewQuery::Kind::Colour);
    QTest::newRow("#RGB")            << " #3a7 "           << int(OverviewQuery::Kind::Colour);
    QTest::newRow("five digits")     << "#33AA7"           << int(OverviewQuery::Kind::NoColour);
    QTest::newRow("no hex digits")   << "#GGHHII"          << int(OverviewQuery::Kind::NoColour);
    QTest::newRow("with alpha")      << "#33AA77FF"        << int(OverviewQuery::Kind::NoColour);
    QTest::newRow("a lone #")        << "#"                << int(OverviewQuery::Kind::NoColour);
    QTest::newRow("rgb() is a name") << "rgb(51,170,119)"  << int(OverviewQuery::Kind::Name);
    QTest::newRow("nothing")         << "  "               << int(OverviewQuery::Kind::All);
    // clang-format on
}

void TestOverviewModel::colourQuery() {
    QFETCH(QString, text);
    QFETCH(int, kind);
    QCOMPARE(int(OverviewQuery::Parse(text).kind), kind);
}

// A colour searched for is framed where the palette holds it opaque, not
// at a translucent entry of the same value later in the file.
void TestOverviewModel::opaqueColourFoundFirst() {
    ScratchDir dir;
    writeFile(dir.filePath("Mit Alpha.txt"),
              "; paint.net Palette File\nFFFF0000\nFF001122\nFF334455\n80FF0000\nFFFE0000\n");
    OverviewModel model;
    model.SetFolder(bytes(dir.path()), sortedNames({"Mit Alpha.txt"}));
    model.SetReading(true);
    QTRY_VERIFY(model.AllRead());
    model.SetQuery(QStringLiteral("#FF0000"));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.At(0).match, 1);
    QVERIFY(model.At(0).exact);
}

void TestOverviewModel::placesBeside_data() {
    QTest::addColumn<QRect>("main");   // the main window's frame
    QTest::addColumn<QRect>("screen"); // its screen's room
    QTest::addColumn<QRect>("place");  // the overview's frame
    const QMargins frame(2, 20, 2, 2);
    // clang-format off
    QTest::newRow("room on the right")  << QRect(100, 100, 568, 426) << QRect(0, 0, 1920, 1080) << QRect(676, 100, 564, 502);
    QTest::newRow("room on the left")   << QRect(1200, 100, 568, 426) << QRect(0, 0, 1920, 1080) << QRect(628, 100, 564, 502);
    QTest::newRow("centred: below")     << QRect(360, 100, 568, 426) << QRect(0, 0, 1280, 1024) << QRect(360, 534, 564, 486);
    QTest::newRow("smaller on the right") << QRect(300, 300, 568, 426) << QRect(0, 0, 1280, 800) << QRect(876, 298, 400, 502);
    QTest::newRow("no room: far side")  << QRect(0, 0, 1000, 700) << QRect(0, 0, 1024, 768) << QRect(460, 0, 564, 502);
    // clang-format on
    Q_UNUSED(frame);
}

void TestOverviewModel::placesBeside() {
    QFETCH(QRect, main);
    QFETCH(QRect, screen);
    QFETCH(QRect, place);
    const QRect got =
        PlaceBeside(main, screen, QSize(560, 480), QSize(360, 240), QMargins(2, 20, 2, 2));
    QCOMPARE(got, place);
    QVERIFY(screen.contains(got));
    if (!place.intersects(main)) // wherever there is room, never over the main window
        QVERIFY(!got.intersects(main));
}

void TestOverviewModel::fitsToScreen_data() {
    QTest::addColumn<QRect>("kept");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("place");
    // clang-format off
    QTest::newRow("inside: as kept")          << QRect(100, 50, 640, 640)   << QRect(0, 0, 1024, 768)  << QRect(100, 50, 640, 640);
    QTest::newRow("past the right: moved in") << QRect(900, 100, 480, 420)  << QRect(0, 0, 1024, 768)  << QRect(544, 100, 480, 420);
    QTest::newRow("kept on a larger screen")  << QRect(1200, 300, 1100, 900) << QRect(0, 0, 1024, 740) << QRect(0, 0, 1024, 740);
    QTest::newRow("above a top panel")        << QRect(10, 0, 400, 300)    << QRect(0, 28, 1024, 740) << QRect(10, 28, 400, 300);
    // clang-format on
}

void TestOverviewModel::fitsToScreen() {
    QFETCH(QRect, kept);
    QFETCH(QRect, screen);
    QFETCH(QRect, place);
    QCOMPARE(FitToScreen(kept, screen), place);
}

void TestOverviewModel::settingsRoundTrip_data() {
    QTest::addColumn<OverviewSettings>("settings");
    QTest::newRow("defaults") << OverviewSettings{};
    QTest::newRow("placed, large, by hue")
        << OverviewSettings{QRect(502, 90, 640, 500), 40, OverviewSort::Hue};
    QTest::newRow("off the left edge, small, by name")
        << OverviewSettings{QRect(-20, 0, 400, 300), 8, OverviewSort::Name};
    QTest::newRow("by time") << OverviewSettings{std::nullopt, 24, OverviewSort::Changed};
    QTest::newRow("by lightness") << OverviewSettings{std::nullopt, 12, OverviewSort::Lightness};
    QTest::newRow("by count") << OverviewSettings{std::nullopt, 20, OverviewSort::Count};
    QTest::newRow("distinguishable as deuteranopes see")
        << OverviewSettings{std::nullopt, 16, OverviewSort::Distinguishable, 2, 100};
    QTest::newRow("readable, weak tritanomaly")
        << OverviewSettings{std::nullopt, 16, OverviewSort::Readable, 7, 40};
    QTest::newRow("alike first, only favourites")
        << OverviewSettings{std::nullopt, 16, OverviewSort::Alike, 0, 100, true, false};
    QTest::newRow("favourites first")
        << OverviewSettings{std::nullopt, 16, OverviewSort::Name, 0, 100, false, true};
    QTest::newRow("only the editor's palettes")
        << OverviewSettings{std::nullopt, 16, OverviewSort::List, 0, 100, false, false, true};
}

void TestOverviewModel::settingsRoundTrip() {
    QFETCH(OverviewSettings, settings);
    ScratchDir dir;
    const QByteArray path = dir.bytePath("tintaroviewer.ini");
    writeFileBytes(path, "[Data]\r\nVerzeichnis=/farben\r\n");
    SaveOverviewSettings(path, settings);
    QCOMPARE(ReadOverviewSettings(path), settings);
    // The viewer's own section stays as it was.
    QCOMPARE(TIniFile(path).ReadString("Data", "Verzeichnis", {}), QByteArray("/farben"));
    // What another hand wrote there that is no size or sort is not taken.
    TIniFile(path).WriteString("Uebersicht", "Zellgroesse", "17");
    TIniFile(path).WriteString("Uebersicht", "Sortierung", "Zufall");
    TIniFile(path).WriteString("Uebersicht", "Fenster", "1,2,x,4");
    TIniFile(path).WriteString("Uebersicht", "SehenWie", "Zufall");
    TIniFile(path).WriteString("Uebersicht", "Staerke", "5");
    TIniFile(path).WriteString("Uebersicht", "NurFavoriten", "ja");
    TIniFile(path).WriteString("Uebersicht", "FavoritenZuerst", "2");
    TIniFile(path).WriteString("Uebersicht", "Formate", "qvp");
    QCOMPARE(ReadOverviewSettings(path), OverviewSettings{});
}

// The rows as reading and the folder's news cross each other: a change
// noticed while a batch is read wins over that batch's answer; another
// folder chosen while a batch is read drops it, the current row with it.
void TestOverviewModel::readingMeetsChanges_data() {
    QTest::addColumn<bool>("switchFolder");
    QTest::newRow("rewritten while a batch is read") << false;
    QTest::newRow("another folder while a batch is read") << true;
}

void TestOverviewModel::readingMeetsChanges() {
    QFETCH(bool, switchFolder);
    ScratchDir one;
    ScratchDir other;
    writeFileBytes(one.bytePath("A.qvp"), paletteText({{1, colourValue(255, 0, 0)}}));
    writeFileBytes(one.bytePath("B.qvp"), paletteText({{1, colourValue(0, 255, 0)}}));
    writeFileBytes(other.bytePath("C.qvp"), paletteText({{2, colourValue(0, 0, 255)}}));
    OverviewModel model;
    QListView view; // a view that holds a current row across the change
    view.setModel(&model);
    const QByteArray folder = bytes(one.path());
    model.SetFolder(folder, sortedNames({"A.qvp", "B.qvp"}));
    view.setCurrentIndex(model.index(1));
    // The reads stop at the gate beside the window's thread.
    Gate gate;
    ReadPoolPolicy::SetGateForTesting([gate] { gate.Wait(); });
    model.SetReading(true);
    QTRY_VERIFY(gate.Waiting() >= 1);
    ReadPoolPolicy::SetGateForTesting({});
    gate.Open();
    {
        // Their answers are posted, not yet taken in: no events are handled here.
        const Deadline deadline("the reading", std::chrono::seconds(20));
        while (model.Reader().Reading() > 0 || model.Reader().Waiting())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (switchFolder) {
        model.SetFolder(bytes(other.path()), sortedNames({"C.qvp"}));
    } else {
        writeFileBytes(one.bytePath("A.qvp"),
                       paletteText({{1, colourValue(0, 0, 0)}, {2, colourValue(9, 9, 9)}}));
        model.FilesChanged({"A.qvp"});
    }
    QTRY_VERIFY_WITH_TIMEOUT(model.AllRead(), 5000);
    if (switchFolder) {
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.NameAt(0), QByteArray("C.qvp"));
        QCOMPARE(coloursOf(model, "C.qvp"), QList<QRgb>{0x0000FFu});
        QVERIFY(!view.currentIndex().isValid()); // nothing of the old folder stays
    } else {
        QCOMPARE(coloursOf(model, "A.qvp"), (QList<QRgb>{0x000000u, 0x090909u}));
        QCOMPARE(coloursOf(model, "B.qvp"), QList<QRgb>{0x00FF00u});
        QCOMPARE(model.NameAt(view.currentIndex().row()), QByteArray("B.qvp"));
    }
}

// Names arriving as one batch change the rows once, whatever their number.
void TestOverviewModel::batchIsOneLayout() {
    OverviewModel model;
    model.SetFolder("/nirgends", sortedNames({"a.qvp", "m.qvp", "z.qvp"}));
    QListView view;
    view.setModel(&model);
    view.setCurrentIndex(model.index(model.RowOf("m.qvp")));
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    QList<QByteArray> added;
    for (int i = 0; i < 16; ++i)
        added << QByteArray("n") + QByteArray::number(i) + ".qvp";
    model.UpdateNames({"a.qvp"}, added);
    QCOMPARE(layouts.count(), 1);
    QCOMPARE(model.Total(), 18);
    QCOMPARE(model.NameAt(view.currentIndex().row()), QByteArray("m.qvp"));
    model.UpdateNames(added, {});
    QCOMPARE(layouts.count(), 2);
    QCOMPARE(model.Total(), 2);
    QCOMPARE(model.NameAt(view.currentIndex().row()), QByteArray("m.qvp"));
}

// The rows in view are read before the rest: the first answers taken in
// are theirs, though they stand far down the list.
void TestOverviewModel::rowsInViewReadFirst() {
    ScratchDir dir;
    QList<QByteArray> names;
    for (int i = 0; i < 300; ++i) {
        names << "P" + QByteArray::number(i).rightJustified(3, '0') + ".qvp";
        writeFileBytes(dir.bytePath(names.last()), paletteText({{1, colourValue(i % 256, 0, 0)}}));
    }
    OverviewModel model;
    model.SetFolder(bytes(dir.path()), sortedNames(names));
    model.SetRowsInView(250, 259);
    // Each read takes a while, as on a share: the answers come in several
    // batches.
    ReadPoolPolicy::SetGateForTesting(
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    QList<int> firstRead;
    connect(&model, &QAbstractItemModel::dataChanged, &model, [&] {
        for (int row = 0; row < model.rowCount() && firstRead.isEmpty(); ++row)
            if (model.At(row).row->state == OverviewRow::State::Read)
                for (int read = row; read < model.rowCount(); ++read)
                    if (model.At(read).row->state == OverviewRow::State::Read)
                        firstRead << read;
    });
    model.SetReading(true);
    QTRY_VERIFY_WITH_TIMEOUT(!firstRead.isEmpty(), 5000);
    for (const int row : firstRead)
        QVERIFY2(row >= 250 && row <= 259, qPrintable(QString::number(row)));
    QTRY_VERIFY_WITH_TIMEOUT(model.AllRead(), 10000);
}

// "Doppelte finden" searches beside the window's thread on a snapshot of
// the rows: the model answers while the search hangs, says it searches, and
// takes the groups in by the rows' names when they come.
void TestOverviewModel::groupedBeside() {
    ScratchDir dir;
    writeFileBytes(dir.bytePath("A.qvp"),
                   paletteText({{1, colourValue(200, 30, 20)}, {2, colourValue(240, 140, 0)}}));
    writeFileBytes(dir.bytePath("A2.qvp"),
                   paletteText({{5, colourValue(240, 141, 0)}, {9, colourValue(201, 30, 20)}}));
    writeFileBytes(dir.bytePath("B.qvp"),
                   paletteText({{1, colourValue(0, 0, 255)}, {2, colourValue(0, 0, 128)}}));
    writeFileBytes(dir.bytePath("C.qvp"),
                   paletteText({{1, colourValue(0, 0, 254)}, {2, colourValue(0, 0, 129)}}));
    OverviewModel model;
    model.SetFolder(bytes(dir.path()), sortedNames({"A.qvp", "A2.qvp", "B.qvp", "C.qvp"}));
    model.SetReading(true);
    QTRY_VERIFY(model.AllRead());
    Gate search;
    ReadLane::SetGateForTesting([search] { search.Wait(); });
    {
        const Deadline deadline("duplicates asked while the search hangs",
                                std::chrono::seconds(20));
        model.SetDuplicates(true);
        QTRY_COMPARE(search.Waiting(), 1);
        QVERIFY(model.Grouping());
        QCOMPARE(model.rowCount(), 0);
        model.UpdateNames({"C.qvp"}, {}); // gone before the answer
    }
    ReadLane::SetGateForTesting({});
    search.Open();
    QTRY_VERIFY(!model.Grouping());
    QCOMPARE(model.Groups(), 1);
    QCOMPARE(model.NameAt(0), QByteArray("A.qvp"));
    QCOMPARE(model.NameAt(1), QByteArray("A2.qvp"));
    QCOMPARE(model.rowCount(), 2);
}

void TestOverviewModel::placeFitted_data() {
    QTest::addColumn<int>("extra"); // pixels of room beside the name's own width; -1: half the name
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("nameWhole");
    const QFontMetrics metrics(QApplication::font());
    const int folderWidth = metrics.horizontalAdvance(QStringLiteral("DawnBringer/Alt/"));
    QTest::newRow("room for all") << folderWidth + 2 << "DawnBringer/Alt/" << true;
    QTest::newRow("the folder part shortened first") << folderWidth / 2 << "shortened" << true;
    QTest::newRow("the folder part gone before the name") << 0 << "" << true;
    QTest::newRow("the name shortened last") << -1 << "" << false;
}

// A row's place in a narrow row: the folder part is shortened first, the
// name last.
void TestOverviewModel::placeFitted() {
    QFETCH(int, extra);
    QFETCH(QString, folder);
    QFETCH(bool, nameWhole);
    const QFontMetrics metrics(QApplication::font());
    const QString name = QStringLiteral("db16-Farben.gpl");
    const int nameWidth = metrics.horizontalAdvance(name);
    const PlaceTexts fitted = FitPlace(metrics, QStringLiteral("DawnBringer/Alt/") + name,
                                       extra < 0 ? nameWidth / 2 : nameWidth + extra);
    if (folder == QStringLiteral("shortened")) {
        QVERIFY2(fitted.folder.contains(QChar(0x2026)) && fitted.folder.size() < 16,
                 qPrintable(fitted.folder));
    } else {
        QCOMPARE(fitted.folder, folder);
    }
    QCOMPARE(fitted.name == name, nameWhole);
    QVERIFY(metrics.horizontalAdvance(fitted.folder) + metrics.horizontalAdvance(fitted.name) <=
            (extra < 0 ? nameWidth / 2 : nameWidth + extra));
}

QTEST_MAIN(TestOverviewModel)
#include "tst_overviewmodel.moc"
