// The colour science against published values: WCAG 2's contrast, the
// colour-vision model's matrices and what it makes of known colours, OKLab
// and CIELAB of known colours, CIEDE2000 against Sharma, Wu and Dalal's
// pairs, and the judgement of palettes built on them.
#include "colour/ciede2000.h"
#include "colour/colourdistance.h"
#include "colour/colourorder.h"
#include "colour/colourvision.h"
#include "colour/contrast.h"
#include "colour/marksize.h"
#include "colour/palettejudgement.h"

#include <QColor>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>

// QTest keeps a table's cells by meta type, so an enum used as a column is declared here. The
// macro has to stand outside any namespace, which is why Lab, defined in the unnamed namespace,
// gets its own after that namespace closes.
Q_DECLARE_METATYPE(Deficiency)
Q_DECLARE_METATYPE(MarkSize)

namespace {

using Rows = QList<double>; // a matrix's nine entries, row by row

// A CIELAB colour as the published tables print it.
struct Lab {
    // The rows fill this by position, as Lab{l, a, b}: Lab{50, 0, 0} is a mid grey. Reordering the
    // members would change what the tables below say without an error from the compiler.
    double l = 0;
    double a = 0;
    double b = 0;
};

// Gives an opaque colour. Text that QColor can't read doesn't fail here: it comes back as black,
// so a mistyped row shows up as a wrong result and not as an error.
QRgb hex(const char* text) {
    return QColor(QLatin1String(text)).rgb();
}

// Capitals because QColor names colours in lower case while the tables spell them "#A39000". Alpha
// is dropped on the way, so colours differing only in alpha give the same text.
QString hexOf(QRgb colour) {
    return QColor(colour).name(QColor::HexRgb).toUpper();
}

// The same model computed the plain way, apart from the code under test:
// decode by the formula, the full form's matrix as the paper prints it,
// clamp, encode by the formula.
QRgb plainSimulation(QRgb colour, const double (&m)[9]) {
    // Undoes the sRGB encoding of one channel. 10 (0.0392) still falls on the straight part, 11
    // (0.0431) on the power curve; 128 becomes about 0.216, not a half.
    const auto decode = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The clamp comes before the encoding because the matrices have negative entries and entries
    // above 1. Pure red under deuteranopia gives a blue of -0.01182, which has to end as 0; the
    // power of a negative number would be no number at all.
    const auto encode = [](double light) {
        const double c = std::min(1.0, std::max(0.0, light));
        // Rounds to the nearest step and does not cut. Red under deuteranopia: light 0.367322
        // encodes to about 0.640, times 255 is 163.2, so 163, the A3 of "#A39000".
        return int(
            std::lround(255 * (c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055)));
    };
    // All three channels are decoded before any is mixed, since each output channel draws on all
    // three inputs.
    const double r = decode(qRed(colour)), g = decode(qGreen(colour)), b = decode(qBlue(colour));
    // The nine entries are read row by row: m[0] to m[2] make red, m[3] to m[5] green, m[6] to
    // m[8] blue.
    return qRgb(encode(m[0] * r + m[1] * g + m[2] * b), encode(m[3] * r + m[4] * g + m[5] * b),
                encode(m[6] * r + m[7] * g + m[8] * b));
}

// Each row sums to 1 within the last printed decimal (0.152286 + 1.052583 - 0.204868 = 1.000001).
// That is why white and greys come through unchanged; a mistyped digit would tint them.
constexpr double kProtanopia[9] = {0.152286, 1.052583,  -0.204868, 0.114503, 0.786281,
                                   0.099216, -0.003882, -0.048116, 1.051998};
// Serves twice: as the expected matrix at severity 1, and as the input of plainSimulation for the
// expected colours. A wrong digit here would therefore fail both tests.
constexpr double kDeuteranopia[9] = {0.367322, 0.860646,  -0.227968, 0.280085, 0.672501,
                                     0.047413, -0.011820, 0.042940,  0.968881};
// The third row takes 0.691367 of its sum from green and 0.303900 from blue, so what is seen as
// blue depends mostly on the green channel.
constexpr double kTritanopia[9] = {1.255528, -0.076749, -0.178779, -0.078411, 0.930809,
                                   0.147602, 0.004733,  0.691367,  0.303900};

} // namespace

// Placed after the unnamed namespace closes, because the macro specialises a template of Qt's.
// Without it here, before the test class, the tables of Lab columns would lack the type's
// declaration.
Q_DECLARE_METATYPE(Lab)

class TestColourScience : public QObject {
    Q_OBJECT
private slots:
    // QTest runs these slots in the order declared. One whose name ends in _data is not run as a
    // test: it fills the table for its namesake, which then runs once per row, so a renamed test
    // needs its _data slot renamed too.
    void colourOrders_data();
    void colourOrders();
    void contrast_data();
    void contrast();
    void levels_data();
    void levels();
    void shownRatios_data();
    void shownRatios();
    void publishedMatrices_data();
    void publishedMatrices();
    void simulatedColours_data();
    void simulatedColours();
    void okLabOfKnownColours_data();
    void okLabOfKnownColours();
    void cieLabOfKnownColours_data();
    void cieLabOfKnownColours();
    void ciede2000_data();
    void ciede2000();
    void pairs_data();
    void pairs();
    void confusablePalettes_data();
    void confusablePalettes();
    void noticeableDifferences_data();
    void noticeableDifferences();
    void judgedBySize_data();
    void judgedBySize();
    void smallerMarksConfuseMore();
    void remediesResolveTheirPairs();
    void longPalettePlan();
    void planOutOfTime();
    void pairsToFixAsEveryPairJudged();
    void remedyPlans_data();
    void remedyPlans();
    void sortValues();
};

// The expected figures follow from (lighter + 0.05) / (darker + 0.05) on relative luminance: white
// on black is 1.05 / 0.05 = 21, red on white 1.05 / 0.2626 = 3.998, here 4.0.
void TestColourScience::contrast_data() {
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("other");
    QTest::addColumn<double>("ratio"); // to two decimals
    // clang-format off
    QTest::newRow("black on white")   << "#000000" << "#FFFFFF" << 21.0;
    // The same pair the other way round: which colour is passed first must not matter, and the
    // ratio must not fall below 1.
    QTest::newRow("white on black")   << "#FFFFFF" << "#000000" << 21.0;
    // The luminance of #777777 is about 0.1845, so the ratio is 1.05 / 0.2345 = 4.478. It lies
    // just under 4.5, which makes it the touchstone in the tables of levels and shown ratios too.
    QTest::newRow("#777777 on white") << "#777777" << "#FFFFFF" << 4.48;
    QTest::newRow("equal colours")    << "#3366CC" << "#3366CC" << 1.0;
    QTest::newRow("red on white")     << "#FF0000" << "#FFFFFF" << 4.0;
    QTest::newRow("blue on white")    << "#0000FF" << "#FFFFFF" << 8.59;
    // clang-format on
}

void TestColourScience::contrast() {
    QFETCH(QString, one);
    QFETCH(QString, other);
    QFETCH(double, ratio);
    // qPrintable's buffer lives until the end of this statement, so it goes straight into hex and
    // is not kept in a variable.
    const double got = ContrastRatio(hex(qPrintable(one)), hex(qPrintable(other)));
    // Rounded to the table's two decimals first, because QCOMPARE on doubles allows only a tiny
    // relative difference: 4.478 would not pass for 4.48.
    QCOMPARE(std::round(got * 100) / 100, ratio);
}

void TestColourScience::levels_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("level");
    // clang-format off
    QTest::newRow("21")            << 21.0   << int(ContrastLevel::AAA);
    QTest::newRow("7")             << 7.0    << int(ContrastLevel::AAA);
    QTest::newRow("6.99")          << 6.99   << int(ContrastLevel::AA);
    QTest::newRow("4.5")           << 4.5    << int(ContrastLevel::AA);
    // Given unrounded. Rounded to one decimal it would be 4.5 and pass for AA, so the level has to
    // be taken from the ratio itself.
    QTest::newRow("#777777 on white, 4.48: not AA") << 4.478 << int(ContrastLevel::AALarge);
    QTest::newRow("3")             << 3.0    << int(ContrastLevel::AALarge);
    QTest::newRow("2.99")          << 2.99   << int(ContrastLevel::None);
    QTest::newRow("1")             << 1.0    << int(ContrastLevel::None);
    // clang-format on
}

void TestColourScience::levels() {
    QFETCH(double, ratio);
    QFETCH(int, level);
    // Compared as int, as the table stores it, so the level enum needs no meta type of its own.
    QCOMPARE(int(LevelOf(ratio)), level);
}

// The shown figure has one decimal and is cut, not rounded: 4.4999 becomes 4.4, although 4.5 is
// nearer.
void TestColourScience::shownRatios_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("shown");
    // clang-format off
    QTest::newRow("below AA")             << 4.4999 << 4.4;
    QTest::newRow("AA")                   << 4.5    << 4.5;
    QTest::newRow("below AAA")            << 6.9999 << 6.9;
    QTest::newRow("AAA")                  << 7.0    << 7.0;
    QTest::newRow("below AA large")       << 2.9999 << 2.9;
    QTest::newRow("AA large")             << 3.0    << 3.0;
    // Computed here and not typed in, so that the row carries the full ratio of about 4.478.
    // Rounding would show 4.5, a level the pair does not reach.
    QTest::newRow("#777777 on white")     << ContrastRatio(hex("#777777"), hex("#FFFFFF")) << 4.4;
    QTest::newRow("two greys at 2.995")   << 2.995  << 2.9;
    // Only 1e-10 below the limit: a tolerance added against arithmetic error must stay smaller
    // than that, or this would be shown as 4.5.
    QTest::newRow("a hair below AA")      << 4.4999999999 << 4.4;
    // The opposite risk to the row above: what the arithmetic gives for black on white has to come
    // out as 21.0 and not be cut to 20.9.
    QTest::newRow("black on white, 21")   << ContrastRatio(hex("#000000"), hex("#FFFFFF")) << 21.0;
    QTest::newRow("the same colour")      << 1.0    << 1.0;
    // clang-format on
}

// A figure never reaches a level the pair does not.
void TestColourScience::shownRatios() {
    QFETCH(double, ratio);
    QFETCH(double, shown);
    QCOMPARE(ShownRatio(ratio), shown);
    // Relies on the levels being declared from lowest to highest. For 4.4999 both sides are
    // AALarge; if 4.5 were shown, the left side would be AA and the check would fail.
    QVERIFY(LevelOf(ShownRatio(ratio)) <= LevelOf(ratio));
}

void TestColourScience::publishedMatrices_data() {
    QTest::addColumn<Deficiency>("deficiency");
    QTest::addColumn<double>("severity");
    QTest::addColumn<Rows>("expected");
    // Severity 0 has to leave colours as they are, whichever deficiency is named.
    const Rows identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
    // clang-format off
    QTest::newRow("protan 0: identity") << Deficiency::Protan << 0.0 << identity;
    QTest::newRow("deutan 0: identity") << Deficiency::Deutan << 0.0 << identity;
    QTest::newRow("tritan 0: identity") << Deficiency::Tritan << 0.0 << identity;
    QTest::newRow("protan 0.5") << Deficiency::Protan << 0.5 << Rows{0.458064, 0.679578, -0.137642, 0.092785, 0.846313, 0.060902, -0.007494, -0.016807, 1.024301};
    // The row for 0.55 further down starts from this one: 0.547494 here and 0.498864 at severity
    // 0.6 have the mean 0.523179.
    QTest::newRow("deutan 0.5") << Deficiency::Deutan << 0.5 << Rows{0.547494, 0.607765, -0.155259, 0.181692, 0.781742, 0.036566, -0.010410, 0.027275, 0.983136};
    QTest::newRow("tritan 0.5") << Deficiency::Tritan << 0.5 << Rows{1.017277, 0.027029, -0.044306, -0.006113, 0.958479, 0.047634, 0.006379, 0.248708, 0.744913};
    // The same constants that plainSimulation uses, so the matrix and the simulated colours are
    // held to one set of numbers.
    QTest::newRow("protan 1")   << Deficiency::Protan << 1.0 << Rows(std::begin(kProtanopia), std::end(kProtanopia));
    QTest::newRow("deutan 1")   << Deficiency::Deutan << 1.0 << Rows(std::begin(kDeuteranopia), std::end(kDeuteranopia));
    QTest::newRow("tritan 1")   << Deficiency::Tritan << 1.0 << Rows(std::begin(kTritanopia), std::end(kTritanopia));
    // Between two published steps, the mean of the two.
    QTest::newRow("deutan 0.55, between 0.5 and 0.6") << Deficiency::Deutan << 0.55 << Rows{0.523179, 0.641253, -0.1644315, 0.1934455, 0.768307, 0.0382475, -0.0107705, 0.029122, 0.981649};
    // Three equal rows give three equal channels, hence a grey. The weights sum to 1, so white
    // stays white.
    QTest::newRow("achromat 1: luminance") << Deficiency::Achromat << 1.0 << Rows{0.2126, 0.7152, 0.0722, 0.2126, 0.7152, 0.0722, 0.2126, 0.7152, 0.0722};
    // clang-format on
}

void TestColourScience::publishedMatrices() {
    QFETCH(Deficiency, deficiency);
    QFETCH(double, severity);
    QFETCH(Rows, expected);
    // Row first, then column: entry 5 of the expected list is m[1][2]. The tolerance of 1e-6
    // matches the six decimals to which most of the tables' entries are given.
    const Matrix3 m = SimulationMatrix({deficiency, severity});
    for (int i = 0; i < 9; ++i)
        QVERIFY2(std::abs(m[std::size_t(i / 3)][std::size_t(i % 3)] - expected[i]) < 1e-6,
                 qPrintable(QStringLiteral("entry %1").arg(i)));
}

void TestColourScience::simulatedColours_data() {
    QTest::addColumn<QString>("colour");
    QTest::addColumn<Deficiency>("deficiency");
    QTest::addColumn<QString>("seen");
    // clang-format off
    // Published: the model on linear sRGB (on the encoded values it would
    // give #5E4700 and #271D00).
    QTest::newRow("red, deuteranopia")   << "#FF0000" << Deficiency::Deutan   << "#A39000";
    // Red alone picks the first column of the matrix: 0.152286 encodes to 109 (6D), 0.114503 to 95
    // (5F), and -0.003882 is clamped to 0.
    QTest::newRow("red, protanopia")     << "#FF0000" << Deficiency::Protan   << "#6D5F00";
    // The luminance of red, 0.2126, goes into all three channels and encodes to 127, which is 7F.
    QTest::newRow("red, achromatopsia")  << "#FF0000" << Deficiency::Achromat << "#7F7F7F";
    // White and the grey below have equal channels, and since the rows of the matrices sum to 1,
    // such colours must come back unchanged.
    QTest::newRow("white, tritanopia")   << "#FFFFFF" << Deficiency::Tritan   << "#FFFFFF";
    QTest::newRow("grey, deuteranopia")  << "#808080" << Deficiency::Deutan   << "#808080";
    QTest::newRow("red, normal")         << "#FF0000" << Deficiency::None     << "#FF0000";
    // Against the plain computation.
    for (const char* colour : {"#FF0000", "#00FF00", "#0000FF", "#FFFFFF", "#808080", "#3366CC"}) {
        // These rows compute what they expect, with the formulas of plainSimulation instead of
        // typed values: six colours under three forms, so 18 rows. addRow puts the colour into the
        // name so that a failing row can be told from the others.
        QTest::addRow("%s, protanopia, plain", colour)   << colour << Deficiency::Protan << hexOf(plainSimulation(hex(colour), kProtanopia));
        QTest::addRow("%s, deuteranopia, plain", colour) << colour << Deficiency::Deutan << hexOf(plainSimulation(hex(colour), kDeuteranopia));
        QTest::addRow("%s, tritanopia, plain", colour)   << colour << Deficiency::Tritan << hexOf(plainSimulation(hex(colour), kTritanopia));
    }
    // clang-format on
}

void TestColourScience::simulatedColours() {
    QFETCH(QString, colour);
    QFETCH(Deficiency, deficiency);
    QFETCH(QString, seen);
    // Run at full strength in each row. Both sides are text, so a failure prints the two colours
    // in a readable form.
    QCOMPARE(hexOf(Simulate(hex(qPrintable(colour)), Vision{deficiency, 1.0})), seen);
}

void TestColourScience::okLabOfKnownColours_data() {
    QTest::addColumn<QString>("colour");
    QTest::addColumn<double>("l");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    // clang-format off
    QTest::newRow("white") << "#FFFFFF" << 1.0      << 0.0       << 0.0;
    QTest::newRow("black") << "#000000" << 0.0      << 0.0       << 0.0;
    QTest::newRow("red")   << "#FF0000" << 0.627955 << 0.224863  << 0.125846;
    QTest::newRow("green") << "#00FF00" << 0.866440 << -0.233888 << 0.179498;
    QTest::newRow("blue")  << "#0000FF" << 0.452014 << -0.032457 << -0.311528;
    // clang-format on
}

void TestColourScience::okLabOfKnownColours() {
    QFETCH(QString, colour);
    QFETCH(double, l);
    QFETCH(double, a);
    QFETCH(double, b);
    // The limits below are absolute, 1e-4. A relative comparison would not do for white and black,
    // where 0 is expected and the arithmetic may leave a tiny remainder.
    const OkLab got = ToOkLab(hex(qPrintable(colour)));
    QVERIFY2(std::abs(got.l - l) < 1e-4, qPrintable(QString::number(got.l)));
    QVERIFY2(std::abs(got.a - a) < 1e-4, qPrintable(QString::number(got.a)));
    QVERIFY2(std::abs(got.b - b) < 1e-4, qPrintable(QString::number(got.b)));
}

void TestColourScience::pairs_data() {
    QTest::addColumn<Deficiency>("deficiency");
    // A flat list of slot numbers, two for each pair: {1, 3} is one pair, and an empty list says
    // that no pair is lost.
    QTest::addColumn<QList<int>>("lost"); // first slot, second slot, …
    // Red and an orange brown (#C87300) are far apart to most people and
    // all but the same under deuteranopia.
    // clang-format off
    QTest::newRow("normal")       << Deficiency::None   << QList<int>{};
    QTest::newRow("deuteranopia") << Deficiency::Deutan << QList<int>{1, 3};
    QTest::newRow("protanopia")   << Deficiency::Protan << QList<int>{};
    // clang-format on
}

void TestColourScience::pairs() {
    QFETCH(Deficiency, deficiency);
    QFETCH(QList<int>, lost);
    // The slot numbers have gaps on purpose of the check below: the verdicts must name slots 1, 3
    // and 5 and not the places 0, 1 and 2 in this list.
    const std::vector<Swatch> swatches{
        {1, hex("#FF0000")}, {3, hex("#C87300")}, {5, hex("#FFFFFF")}};
    // Pairs come in the order of the list: 1 with 3, 1 with 5, 3 with 5. The checks by index below
    // depend on it.
    const std::vector<PairVerdict> pairs = JudgePairs(swatches, Vision{deficiency, 1.0});
    QCOMPARE(pairs.size(), std::size_t(3));
    QList<int> found;
    for (const PairVerdict& pair : pairs)
        if (pair.LostUnderVision())
            found << pair.first << pair.second;
    QCOMPARE(found, lost);
    // Holds in the deuteranopia row too, where this very pair is lost: distance is that of the
    // colours as they are, and what the vision makes of them is kept apart in seenDistance.
    QVERIFY(pairs[0].distance > kConfusable);
    QCOMPARE(pairs[1].first, 1); // red on white: 4.0 : 1, AA for large text
    QCOMPARE(pairs[1].second, 5);
    // The ratio is likewise that of the colours themselves, so it is the same 3.998 in all three
    // rows of the table.
    QCOMPARE(std::round(pairs[1].ratio * 10) / 10, 4.0);
    QCOMPARE(pairs[1].level, ContrastLevel::AALarge);
}

void TestColourScience::confusablePalettes_data() {
    QTest::addColumn<QStringList>("colours");
    QTest::addColumn<Deficiency>("deficiency");
    // Slot numbers two by two, as in the table of pairs. The single entry -1 stands for "all
    // pairs", which the test treats separately.
    QTest::addColumn<QList<int>>("confused"); // pairs of slots, worst first
    const QStringList ampel{"#DC322F", "#E6AA14", "#3C963C"};
    // Okabe and Ito's palette, made to hold under colour vision deficiencies.
    const QStringList okabeIto{"#E69F00", "#56B4E9", "#009E73", "#F0E442",
                               "#0072B2", "#D55E00", "#CC79A7", "#000000"};
    const QStringList blackWhiteRedBlue{"#000000", "#FFFFFF", "#FF0000", "#0000FF"};
    // clang-format off
    QTest::newRow("Ampel normal")       << ampel << Deficiency::None   << QList<int>{};
    QTest::newRow("Ampel deutan")       << ampel << Deficiency::Deutan << QList<int>{1, 3};
    QTest::newRow("Okabe-Ito normal")   << okabeIto << Deficiency::None   << QList<int>{};
    QTest::newRow("Okabe-Ito protan")   << okabeIto << Deficiency::Protan << QList<int>{};
    QTest::newRow("Okabe-Ito deutan")   << okabeIto << Deficiency::Deutan << QList<int>{};
    QTest::newRow("Okabe-Ito tritan")   << okabeIto << Deficiency::Tritan << QList<int>{};
    QTest::newRow("B/W/R/B normal")     << blackWhiteRedBlue << Deficiency::None     << QList<int>{};
    QTest::newRow("B/W/R/B protan")     << blackWhiteRedBlue << Deficiency::Protan   << QList<int>{};
    QTest::newRow("B/W/R/B deutan")     << blackWhiteRedBlue << Deficiency::Deutan   << QList<int>{};
    QTest::newRow("B/W/R/B tritan")     << blackWhiteRedBlue << Deficiency::Tritan   << QList<int>{};
    QTest::newRow("B/W/R/B achromat")   << blackWhiteRedBlue << Deficiency::Achromat << QList<int>{};
    // Eight blues, each within 3 of the others: every pair, to everyone.
    QTest::newRow("eight blues normal")
        << QStringList{"#2050C0", "#2252C0", "#2050C4", "#2454C2",
                       "#1E4EBE", "#2252C4", "#2050BC", "#2354C0"}
        << Deficiency::None << QList<int>{-1};
    // clang-format on
}

void TestColourScience::confusablePalettes() {
    QFETCH(QStringList, colours);
    QFETCH(Deficiency, deficiency);
    QFETCH(QList<int>, confused);
    std::vector<Swatch> swatches;
    // The slot is taken from the size before the colour is added, so numbering starts at 1.
    for (const QString& colour : colours)
        swatches.push_back({int(swatches.size()) + 1, QColor(colour).rgb()});
    const std::vector<PairVerdict> toFix = PairsToFix(swatches, Vision{deficiency, 1.0});
    // The marker cannot be a slot, since these are numbered from 1.
    if (confused == QList<int>{-1}) {
        // Close to each other by the published formula, and every pair confused.
        for (const PairVerdict& pair : JudgePairs(swatches, Vision{}))
            QVERIFY(pair.distance < 3);
        // Eight colours make 8 * 7 / 2 = 28 pairs, and not one may be missing.
        QCOMPARE(toFix.size(), swatches.size() * (swatches.size() - 1) / 2);
        // Worst first means that the seen distance may stay equal from one pair to the next but
        // not shrink.
        for (std::size_t k = 1; k < toFix.size(); ++k)
            QVERIFY(toFix[k - 1].seenDistance <= toFix[k].seenDistance);
        // Left here because the comparison below would hold 56 slot numbers against the marker.
        return;
    }
    QList<int> found;
    for (const PairVerdict& pair : toFix)
        found << pair.first << pair.second;
    QCOMPARE(found, confused);
}

namespace {

// The plan applied: the palette with its changes.
std::vector<Swatch> applied(std::vector<Swatch> swatches, const RemedyPlan& plan) {
    // Works on its own copy and replaces colours in place, found by slot number. Order and count
    // stay as they were, which lets the callers compare the verdicts before and after index by
    // index. A change for a slot that is not there is skipped.
    for (const Remedy& change : plan.changes) {
        const auto found =
            std::find_if(swatches.begin(), swatches.end(),
                         [&](const Swatch& swatch) { return swatch.slot == change.slot; });
        if (found != swatches.end())
            found->colour = change.colour;
    }
    return swatches;
}

// What a plan promises, checked by judging the palette before and after
// under every vision it answers for: each colour changed once, near its
// hue; the pairs it names told apart everywhere; no pair that was told
// apart under a vision confused there now.
void checkPlan(const std::vector<Swatch>& swatches, const Vision& chosen, const RemedyPlan& plan,
               MarkSize size = MarkSize::Areas) {
    // The chosen vision is added because it may be a weaker form than the full ones, at strength
    // 0.4 say, and the plan has to hold there as well. A failed QVERIFY in here leaves this helper
    // only; the calling test is marked as failed but goes on.
    std::vector<Vision> visions(FullForms().begin(), FullForms().end());
    visions.push_back(chosen);
    std::set<int> changed;
    for (const Remedy& change : plan.changes) {
        // insert reports false in second when the slot was already in the set, so a second change
        // of one colour is caught.
        QVERIFY2(changed.insert(change.slot).second, "a colour changed twice");
        const Swatch& was = *std::find_if(swatches.begin(), swatches.end(),
                                          [&](const Swatch& s) { return s.slot == change.slot; });
        const OkLab before = ToOkLab(was.colour);
        const OkLab now = ToOkLab(change.colour);
        // On OKLab's scale from 0 to 1 the lightness may move by 0.3, with 0.005 to spare: from
        // 0.62 up to 0.925 at most.
        QVERIFY(std::abs(now.l - before.l) <= 0.3 + 0.005);
        // Close to grey the hue angle swings with the least change of a or b, so it is compared
        // when both colours have a chroma above 0.03. remainder brings the difference into one
        // turn: hues of 3.1 and -3.1 are about 0.083 apart, not 6.2, and pass the limit of 0.1.
        if (std::hypot(before.a, before.b) > 0.03 && std::hypot(now.a, now.b) > 0.03)
            QVERIFY2(
                std::abs(std::remainder(std::atan2(now.b, now.a) - std::atan2(before.b, before.a),
                                        2 * M_PI)) < 0.1,
                qPrintable(hexOf(was.colour) + " " + hexOf(change.colour)));
    }
    // The whole plan is applied before judging, since two changes that are each harmless could
    // still bring their colours close to each other.
    const std::vector<Swatch> after = applied(swatches, plan);
    for (const Vision& vision : visions) {
        const std::vector<PairVerdict> was = JudgePairs(swatches, vision, size);
        const std::vector<PairVerdict> now = JudgePairs(after, vision, size);
        // Index k means the same pair in both lists, as the plan changes colours but neither slots
        // nor their order.
        for (std::size_t k = 0; k < now.size(); ++k) {
            // The pair is looked up as (first, second), so the plan has to name its pairs in the
            // same order of slots as the judgement does.
            const bool named =
                std::find(plan.resolved.begin(), plan.resolved.end(),
                          std::pair(now[k].first, now[k].second)) != plan.resolved.end();
            // A named pair must be told apart now. Any other may be confused now if it was
            // confused before under the same vision; a pair that went from apart to confused
            // fails.
            QVERIFY2(now[k].Distinguishable() || (!named && !was[k].Distinguishable()),
                     qPrintable(QStringLiteral("%1 und %2: %3 -> %4")
                                    .arg(now[k].first)
                                    .arg(now[k].second)
                                    .arg(was[k].seenDistance)
                                    .arg(now[k].seenDistance)));
        }
    }
}

} // namespace

// The model of noticeable differences by size against the constants
// Stone, Szafir and Setlur publish: p·(A + B/s), A = (10.16, 10.68, 10.70),
// B = (1.50, 3.08, 5.74), and marks below 1/3° taken as 1/3°.
void TestColourScience::noticeableDifferences_data() {
    // Worked for the first row, at p = 0.5 and s = 1/3: 0.5 * (10.16 + 1.50 * 3) = 7.33, 0.5 *
    // (10.68 + 3.08 * 3) = 9.96 and 0.5 * (10.70 + 5.74 * 3) = 13.96.
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("share");
    QTest::addColumn<double>("l");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::newRow("points, 1/3°") << 1.0 / 3 << 0.5 << 7.33 << 9.96 << 13.96;
    QTest::newRow("lines, 0.5°") << 0.5 << 0.5 << 6.58 << 8.42 << 11.09;
    QTest::newRow("1°") << 1.0 << 0.5 << 5.83 << 6.88 << 8.22;
    QTest::newRow("6°") << 6.0 << 0.5 << 5.205 << 5.5967 << 5.8283;
    // Without the lower limit on the size, 0.1° would give 0.5 * (10.16 + 15) = 12.58 in lightness
    // instead of 7.33.
    QTest::newRow("below the fit: as 1/3°") << 0.1 << 0.5 << 7.33 << 9.96 << 13.96;
    // The share scales the whole sum: 0.8 * (10.16 + 1.50) = 9.328, against 5.83 for half of the
    // viewers.
    QTest::newRow("80 % of viewers, 1°") << 1.0 << 0.8 << 9.328 << 11.008 << 13.152;
}

void TestColourScience::noticeableDifferences() {
    QFETCH(double, degrees);
    QFETCH(double, share);
    QFETCH(double, l);
    QFETCH(double, a);
    QFETCH(double, b);
    const AxisDifference found = NoticeableDifference(degrees, share);
    // Wide enough for the figures rounded in the table, such as 5.5967 for 5.59666…
    QVERIFY2(std::abs(found.l - l) < 5e-4, qPrintable(QString::number(found.l)));
    QVERIFY2(std::abs(found.a - a) < 5e-4, qPrintable(QString::number(found.a)));
    QVERIFY2(std::abs(found.b - b) < 5e-4, qPrintable(QString::number(found.b)));
    // Ties the named sizes to the rows for 0.5° and 1/3°. If these degrees changed, the limits
    // quoted in the table of judgedBySize would no longer apply.
    QCOMPARE(DegreesOf(MarkSize::Lines), 0.5);
    QCOMPARE(DegreesOf(MarkSize::Points), 1.0 / 3);
}

// Pairs made for each order: apart at every size, apart as areas and
// lines but not as points, apart as areas only, and never.
void TestColourScience::judgedBySize_data() {
    QTest::addColumn<Lab>("x");
    QTest::addColumn<Lab>("y");
    // Told apart as areas, as lines and as points. Read from left to right, a row may go from true
    // to false but not back, since smaller marks need larger differences.
    QTest::addColumn<bool>("areas");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<bool>("points");
    // clang-format off
    QTest::newRow("15 apart in lightness") << Lab{50, 0, 0} << Lab{65, 0, 0} << true << true << true;
    // L* 7 and a* 9 differ by more than 6.58 and 8.42 at 0.5°, less than 7.33 and 9.96 at 1/3°.
    QTest::newRow("apart as lines, not as points") << Lab{50, 0, 0} << Lab{57, 9, 0} << true << true << false;
    // Below both axes' differences at 0.5° (6.58, 8.42), CIEDE2000 over 10.
    QTest::newRow("apart as areas only") << Lab{50, 0, 0} << Lab{56, 8, 0} << true << false << false;
    // b* 13.5 differs by more than 11.09 at 0.5°, less than 13.96 at 1/3°.
    QTest::newRow("yellowish: apart as lines, not as points") << Lab{70, 0, 0} << Lab{72, 0, 13.5} << true << true << false;
    // Neither axis reaches its limit for lines: 4 is below 6.58 and 2 below 8.42. In the rows
    // above that are apart as lines, a single axis past its limit is enough: the yellowish pair
    // differs by just 2 in lightness.
    QTest::newRow("close everywhere") << Lab{50, 0, 0} << Lab{54, 2, 0} << false << false << false;
    // clang-format on
}

void TestColourScience::judgedBySize() {
    QFETCH(Lab, x);
    QFETCH(Lab, y);
    QFETCH(bool, areas);
    QFETCH(bool, lines);
    QFETCH(bool, points);
    // Lab belongs to this test; the code under test takes CieLab, so the values are copied over
    // member by member.
    const CieLab first{x.l, x.a, x.b};
    const CieLab second{y.l, y.a, y.b};
    QCOMPARE(ToldApart(first, second, MarkSize::Areas), areas);
    QCOMPARE(ToldApart(first, second, MarkSize::Lines), lines);
    QCOMPARE(ToldApart(first, second, MarkSize::Points), points);
    // Apartness is scaled so that 1 is the limit at any size. The yes or no of ToldApart and this
    // figure must agree, or the sorting by the figure would contradict the verdicts.
    for (const MarkSize size : kMarkSizes)
        QCOMPARE(Apartness(first, second, size) >= 1, ToldApart(first, second, size));
    // For areas the verdict is CIEDE2000 alone, and a pair exactly at kConfusable counts as told
    // apart.
    QCOMPARE(Ciede2000(first, second) >= kConfusable, areas);
}

// Over random palettes: a pair confused at a size is confused at every
// smaller one, the pairs to fix are every pair judged at that size, and the
// sort value is the least apart pair's.
void TestColourScience::smallerMarksConfuseMore() {
    // The seed is fixed so that a failure can be repeated. Another compiler or standard library
    // may still draw other palettes, as the distributions and the order in which qRgb's arguments
    // are evaluated are left to them; the checks must hold for whatever is drawn.
    std::mt19937 random(53);
    // form is cast to Deficiency, so it relies on the five forms having the values 0 to 4. A form
    // added later would not be drawn until the range is widened.
    std::uniform_int_distribution<int> channel(0, 255), counts(2, 40), form(0, 4);
    int confusedOnlyWhenSmaller = 0;
    for (int round = 0; round < 60; ++round) {
        std::vector<Swatch> swatches;
        const int count = counts(random);
        for (int slot = 1; slot <= count; ++slot)
            swatches.push_back({slot, qRgb(channel(random), channel(random), channel(random))});
        const Vision vision{Deficiency(form(random)), 1.0};
        // Filled in the order of kMarkSizes. The comparison after the loop takes a later list as
        // the one for smaller marks, so that order has to run from large to small.
        std::vector<std::vector<PairVerdict>> bySize;
        for (const MarkSize size : kMarkSizes) {
            bySize.push_back(JudgePairs(swatches, vision, size));
            std::vector<PairVerdict> expected = bySize.back();
            // What remains are the confused pairs, still in the order in which JudgePairs gave
            // them.
            std::erase_if(expected, [](const PairVerdict& pair) { return pair.Distinguishable(); });
            // Stable, so pairs equally far apart keep the order of the judgement. PairsToFix has
            // to settle ties in the same way, as the lists are compared place by place.
            std::stable_sort(expected.begin(), expected.end(),
                             [](const PairVerdict& x, const PairVerdict& y) {
                                 return x.seenApart < y.seenApart;
                             });
            const std::vector<PairVerdict> found = PairsToFix(swatches, vision, size);
            // The sizes come first: QCOMPARE leaves the test when they differ, so the loop below
            // cannot run past the shorter list.
            QCOMPARE(found.size(), expected.size());
            for (std::size_t k = 0; k < found.size(); ++k)
                QCOMPARE(std::pair(found[k].first, found[k].second),
                         std::pair(expected[k].first, expected[k].second));
            // Starts at infinity so that the first pair replaces it. There is at least one, as
            // counts draws no fewer than two colours.
            double least = std::numeric_limits<double>::infinity();
            for (const PairVerdict& pair : bySize.back())
                least = std::min(least, pair.seenApart);
            QCOMPARE(SmallestSeenApartness(swatches, vision, size), least);
        }
        for (std::size_t k = 0; k < bySize[0].size(); ++k)
            for (std::size_t s = 1; s < bySize.size(); ++s) {
                // Between two bools, <= reads as "implies": apart at the smaller size means apart
                // at the larger one as well.
                QVERIFY(bySize[s][k].Distinguishable() <= bySize[s - 1][k].Distinguishable());
                // Adds 1 for a pair that is apart at one size and confused at the next smaller
                // one.
                confusedOnlyWhenSmaller +=
                    bySize[s - 1][k].Distinguishable() && !bySize[s][k].Distinguishable();
            }
    }
    QVERIFY(confusedOnlyWhenSmaller > 0); // the sizes were told apart at all
}

// Over random palettes and visions (a weaker form chosen, too): the plan
// keeps its promises.
void TestColourScience::remediesResolveTheirPairs() {
    // strength is drawn from 1 to 10 and divided by 10, so the chosen vision runs from a tenth to
    // the full form.
    std::mt19937 random(2005);
    std::uniform_int_distribution<int> channel(0, 255), counts(2, 10), form(0, 4), strength(1, 10);
    int named = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<Swatch> swatches;
        const int count = counts(random);
        for (int slot = 1; slot <= count; ++slot)
            swatches.push_back({slot, qRgb(channel(random), channel(random), channel(random))});
        const Vision chosen{Deficiency(form(random)), strength(random) / 10.0};
        // The rounds take the sizes in turn, so the 200 palettes are spread evenly over them.
        const MarkSize size = kMarkSizes[std::size_t(round) % kMarkSizes.size()];
        // An hour is far more than a palette of at most ten colours should need. With a short
        // limit the result would depend on the speed of the machine, and the plan might come back
        // incomplete.
        const RemedyPlan plan = PlanRemedies(swatches, chosen, size, std::chrono::hours(1));
        QVERIFY(plan.complete);
        QVERIFY(plan.resolvedAsChosen.empty()); // a short palette's plan holds under every form
        // Sums the pairs resolved over all rounds. Plans that resolve nothing would pass checkPlan
        // easily, hence the minimum after the loop.
        named += int(plan.resolved.size());
        checkPlan(swatches, chosen, plan, size);
    }
    QVERIFY(named > 50); // the property was put to the test
}

// A palette of 126 colours gets a plan for many of its confused pairs:
// more than a full form can tell apart, so where no colour serves every
// form, one that serves normal vision and the chosen one, breaking no pair
// either told apart.
void TestColourScience::longPalettePlan() {
    std::mt19937 random(126);
    std::uniform_int_distribution<int> channel(0, 255);
    std::vector<Swatch> swatches;
    // 126 colours make 126 * 125 / 2 = 7875 pairs, drawn from one fixed seed.
    for (int place = 1; place <= 126; ++place)
        swatches.push_back({place, qRgb(channel(random), channel(random), channel(random))});
    const Vision chosen{Deficiency::Deutan, 0.4};
    const RemedyPlan plan = PlanRemedies(swatches, chosen, MarkSize::Lines, std::chrono::hours(1));
    QVERIFY(plan.complete);
    // Taken for normal vision and for lines, the size the plan was made for; the default size
    // would give another list of pairs.
    const std::vector<PairVerdict> toFix = PairsToFix(swatches, Vision{}, MarkSize::Lines);
    QVERIFY(toFix.size() > 50);
    // Counts the pairs for which the plan has a suggestion that serves at least normal vision and
    // the chosen one.
    const auto suggested = std::count_if(toFix.begin(), toFix.end(), [&](const PairVerdict& pair) {
        return !plan.AsChosenFor(pair.first, pair.second).empty();
    });
    // More than a third of them: of 60 confused pairs, 21 would do and 20 would not. Multiplied
    // instead of divided, so nothing is lost to whole numbers.
    QVERIFY2(suggested * 3 > std::ptrdiff_t(toFix.size()),
             qPrintable(QStringLiteral("%1 von %2").arg(suggested).arg(toFix.size())));
    // applied goes by plan.changes, so the changes meant for the chosen vision have to be listed
    // there along with those that hold under every form.
    const std::vector<Swatch> after = applied(swatches, plan);
    // checkPlan is not used here, as it demands the full forms too, which these suggestions do not
    // promise.
    for (const Vision& vision : {Vision{}, chosen}) {
        const std::vector<PairVerdict> was = JudgePairs(swatches, vision, MarkSize::Lines);
        const std::vector<PairVerdict> now = JudgePairs(after, vision, MarkSize::Lines);
        for (std::size_t k = 0; k < now.size(); ++k) {
            const bool named = !plan.AsChosenFor(now[k].first, now[k].second).empty();
            // The same rule as in checkPlan, under two visions: a named pair is apart, and no pair
            // that was apart has become confused.
            QVERIFY(now[k].Distinguishable() || (!named && !was[k].Distinguishable()));
        }
    }
}

// A plan out of time says which pairs it did not try.
void TestColourScience::planOutOfTime() {
    // Neighbouring greys from 100 to 111, so close that all 66 pairs are confused and should
    // appear in a plan's work.
    std::vector<Swatch> greys;
    for (int k = 0; k < 12; ++k)
        greys.push_back({k + 1, qRgb(100 + k, 100 + k, 100 + k)});
    // No time at all, so the plan has to stop before its first attempt, whatever the machine.
    const RemedyPlan plan =
        PlanRemedies(greys, Vision{}, MarkSize::Areas, std::chrono::milliseconds(0));
    QVERIFY(!plan.complete);
    // Running out of time must not leave half a suggestion behind.
    QVERIFY(plan.changes.empty());
    QCOMPARE(plan.untried.size(), std::size_t(12 * 11 / 2)); // all of them alike
    // Asked with the higher slot first: the answer must not depend on the order in which a pair is
    // named.
    QVERIFY(!plan.Tried(3, 1));
    // The same greys with time enough. Tried then holds for the pair whether or not a colour was
    // found for it.
    const RemedyPlan whole = PlanRemedies(greys, Vision{}, MarkSize::Areas, std::chrono::hours(1));
    QVERIFY(whole.complete);
    QVERIFY(whole.untried.empty());
    QVERIFY(whole.Tried(3, 1));
}

// The pairs to fix, found past the lightness bound, are those every pair
// judged gives, in the same order.
void TestColourScience::pairsToFixAsEveryPairJudged() {
    std::mt19937 random(142);
    std::uniform_int_distribution<int> channel(0, 255), counts(2, 40), form(0, 4), strength(1, 10);
    for (int round = 0; round < 100; ++round) {
        std::vector<Swatch> swatches;
        const int count = counts(random);
        // At most 63, since 255 / 4 is cut to that. With 40 slots in steps of 4 the lightest grey
        // is 63 + 160 = 223, so no channel overflows.
        const int grey = channel(random) / 4; // near greys too, where lightness decides
        // Odd rounds draw colours freely, even ones make a ramp of greys 4 apart, in which many
        // pairs are close in lightness.
        for (int slot = 1; slot <= count; ++slot)
            swatches.push_back(
                {slot, round % 2 ? qRgb(channel(random), channel(random), channel(random))
                                 : qRgb(grey + slot * 4, grey + slot * 4, grey + slot * 4)});
        const Vision vision{Deficiency(form(random)), strength(random) / 10.0};
        // Judged the long way, with no pair left out, as the measure for the shorter way that
        // PairsToFix takes.
        std::vector<PairVerdict> expected = JudgePairs(swatches, vision);
        std::erase_if(expected, [](const PairVerdict& pair) { return pair.Distinguishable(); });
        // Sorted by the seen distance here, where no size is given; the test over the sizes sorts
        // by seenApart instead. Ties again keep the order of the judgement.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const PairVerdict& x, const PairVerdict& y) {
                             return x.seenDistance < y.seenDistance;
                         });
        const std::vector<PairVerdict> found = PairsToFix(swatches, vision);
        QCOMPARE(found.size(), expected.size());
        for (std::size_t k = 0; k < found.size(); ++k) {
            QCOMPARE(found[k].first, expected[k].first);
            QCOMPARE(found[k].second, expected[k].second);
            // The short cut must deliver complete verdicts too, with the distance and ratio of the
            // colours as they are, not just the right slots.
            QCOMPARE(found[k].distance, expected[k].distance);
            QCOMPARE(found[k].ratio, expected[k].ratio);
        }
    }
}

void TestColourScience::remedyPlans_data() {
    QTest::addColumn<QStringList>("colours");
    QTest::addColumn<int>("form"); // Deficiency
    QTest::addColumn<double>("strength");
    // A lower bound, so a plan that comes to resolve more pairs does not break the test.
    QTest::addColumn<int>("resolvedAtLeast");
    QTest::addColumn<int>(
        "unmendable"); // the first of a pair (with the next) no plan separates; 0: none
    // clang-format off
    // Eight blues within 3 of each other: one suggestion a colour, none of
    // them the same colour again.
    QTest::newRow("eight close blues")
        << QStringList{"#3A6FD6", "#3C70D8", "#3B6ED4", "#3D72DA", "#386CD2", "#3A70D9", "#3E6FD5", "#3B71D7"}
        << int(Deficiency::None) << 1.0 << 1 << 0;
    // Tango: mending 10 must not confuse it with 1 and 22 under achromatopsia.
    QTest::newRow("Tango")
        << QStringList{"#FCE94F", "#EDD400", "#C4A000", "#FCAF3E", "#F57900", "#CE5C00",
                       "#E9B96E", "#C17D11", "#8F5902", "#8AE234", "#73D216", "#4E9A06",
                       "#729FCF", "#3465A4", "#204A87", "#AD7FA8", "#75507B", "#5C3566",
                       "#EF2929", "#CC0000", "#A40000", "#EEEEEC", "#D3D7CF", "#BABDB6",
                       "#888A85", "#555753", "#2E3436"}
        << int(Deficiency::None) << 1.0 << 1 << 0;
    // Confused under protanomaly at 90 %: the suggestion checked there.
    QTest::newRow("protanomaly 90 %")
        << QStringList{"#6D86B3", "#F56CE5"} << int(Deficiency::Protan) << 0.9 << 1 << 0;
    // Eleven greys a step apart leave no lightness to move to.
    QTest::newRow("eleven greys")
        << QStringList{"#000000", "#1B1B1B", "#303030", "#464646", "#5E5E5E", "#777777",
                       "#919191", "#ABABAB", "#C6C6C6", "#E2E2E2", "#FFFFFF"}
        << int(Deficiency::None) << 1.0 << 0 << 5;
    // clang-format on
}

void TestColourScience::remedyPlans() {
    QFETCH(QStringList, colours);
    QFETCH(int, form);
    QFETCH(double, strength);
    QFETCH(int, resolvedAtLeast);
    QFETCH(int, unmendable);
    std::vector<Swatch> swatches;
    for (const QString& colour : colours)
        swatches.push_back({int(swatches.size()) + 1, QColor(colour).rgb()});
    // The strength matters for the row at 0.9: the change has to hold at that strength as well as
    // under the full forms, and checkPlan tests both.
    const Vision chosen{Deficiency(form), strength};
    const RemedyPlan plan = PlanRemedies(swatches, chosen, std::chrono::hours(1));
    QVERIFY(int(plan.resolved.size()) >= resolvedAtLeast);
    if (unmendable > 0) {
        // First makes sure that the pair is confused to normal vision. Were it not, the empty
        // answer below would prove nothing, as there would be nothing to mend. For the eleven
        // greys this is slots 5 and 6, #5E5E5E and #777777.
        const std::vector<PairVerdict> toFix = PairsToFix(swatches, Vision{});
        QVERIFY(std::any_of(toFix.begin(), toFix.end(), [&](const PairVerdict& pair) {
            return pair.first == unmendable && pair.second == unmendable + 1;
        }));
        QVERIFY(plan.For(unmendable, unmendable + 1).empty());
    }
    // Besides the pairs resolved, this checks that the changes spoil none of the others, the case
    // the row named Tango is there for.
    checkPlan(swatches, chosen, plan);
    // Every pair it names says the same change of a colour.
    for (const auto& [first, second] : plan.resolved)
        for (const Remedy& change : plan.For(first, second))
            QVERIFY(std::count(plan.changes.begin(), plan.changes.end(), change) == 1);
}

void TestColourScience::sortValues() {
    const std::vector<Swatch> redAndBrown{{1, hex("#FF0000")}, {2, hex("#C87300")}};
    // One palette on both sides of the limit: confusable under deuteranopia, well apart to normal
    // vision. The sort value must therefore follow the vision passed in.
    QVERIFY(SmallestSeenDistance(redAndBrown, Vision{Deficiency::Deutan, 1}) < kConfusable);
    QVERIFY(SmallestSeenDistance(redAndBrown, Vision{}) > kConfusable);
    // The same smallest difference as pair by pair, for palettes whose
    // closest pair is far apart in lightness or not.
    std::mt19937 random(142);
    std::uniform_int_distribution<int> channel(0, 255), counts(2, 16);
    for (int round = 0; round < 200; ++round) {
        std::vector<Swatch> swatches;
        // count is drawn once, in the loop's first part, before any channel; drawn in the
        // condition it would change with each turn.
        for (int slot = 1, count = counts(random); slot <= count; ++slot)
            swatches.push_back({slot, qRgb(channel(random), channel(random), channel(random))});
        // The same palette under each full form, since a form can bring together colours that are
        // far apart to others.
        for (const Vision& vision : FullForms()) {
            double least = std::numeric_limits<double>::infinity();
            for (const PairVerdict& pair : JudgePairs(swatches, vision))
                least = std::min(least, pair.seenDistance);
            QCOMPARE(SmallestSeenDistance(swatches, vision), least);
        }
    }
    // One colour makes no pair, and the least of nothing is infinity, so callers must be ready for
    // a value that is not finite.
    QCOMPARE(SmallestSeenDistance(std::vector<Swatch>{{1, hex("#FF0000")}}, Vision{}),
             std::numeric_limits<double>::infinity());
    // Black on white and black on #777777 reach AA; #777777 on white not.
    const std::vector<Swatch> greys{{1, hex("#000000")}, {2, hex("#FFFFFF")}, {3, hex("#777777")}};
    // Black and white have 21, black and #777777 about 4.69, both from 4.5 up; #777777 and white
    // stay at 4.478. That makes two.
    QCOMPARE(ReadablePairs(greys), 2);
    // An empty palette is allowed and has no readable pair.
    QCOMPARE(ReadablePairs(std::vector<Swatch>{}), 0);
    // Long palettes (another program's) count as pair by pair, and their
    // smallest difference too.
    std::uniform_int_distribution<int> longCounts(17, 70);
    // These lengths begin at 17, where the range of 2 to 16 above ends. With 70 colours there are
    // 2415 pairs to judge.
    for (int round = 0; round < 40; ++round) {
        std::vector<Swatch> swatches;
        for (int place = 1, count = longCounts(random); place <= count; ++place)
            swatches.push_back({place, qRgb(channel(random), channel(random), channel(random))});
        const std::vector<PairVerdict> pairs = JudgePairs(swatches, Vision{});
        QCOMPARE(pairs.size(), swatches.size() * (swatches.size() - 1) / 2);
        // Counts AA and AAA by comparing levels, which again relies on their being declared in
        // rising order.
        const auto readable = std::count_if(pairs.begin(), pairs.end(), [](const PairVerdict& p) {
            return p.level >= ContrastLevel::AA;
        });
        QCOMPARE(ReadablePairs(swatches), int(readable));
        double least = std::numeric_limits<double>::infinity();
        for (const PairVerdict& pair : pairs)
            least = std::min(least, pair.seenDistance);
        QCOMPARE(SmallestSeenDistance(swatches, Vision{}), least);
    }
    // Past 256 colours the first 256 are judged, as the check judges them:
    // a colour repeated after them does not count.
    std::vector<Swatch> ramp;
    // All 256 greys, each different, in slots 1 to 256: exactly as many colours as are judged.
    for (int k = 0; k < 256; ++k)
        ramp.push_back({k + 1, qRgb(k, k, k)});
    const double first256 = SmallestSeenDistance(ramp, Vision{});
    // Must be above 0, or the check after the repeated colour would pass even if that colour were
    // judged.
    QVERIFY(first256 > 0);
    // Repeats the grey of slot 8. If slot 257 were judged, the two would be 0 apart and the
    // smallest difference would drop to 0.
    ramp.push_back({257, qRgb(7, 7, 7)});
    QCOMPARE(SmallestSeenDistance(ramp, Vision{}), first256);
}

void TestColourScience::cieLabOfKnownColours_data() {
    QTest::addColumn<QString>("colour");
    QTest::addColumn<Lab>("expected"); // to four decimals, white D65
    // clang-format off
    QTest::newRow("white") << "#FFFFFF" << Lab{100.0, 0.0, 0.0};
    QTest::newRow("black") << "#000000" << Lab{0.0, 0.0, 0.0};
    QTest::newRow("red")   << "#FF0000" << Lab{53.2408, 80.0925, 67.2032};
    QTest::newRow("green") << "#00FF00" << Lab{87.7347, -86.1827, 83.1793};
    QTest::newRow("blue")  << "#0000FF" << Lab{32.2970, 79.1875, -107.8602};
    // clang-format on
}

void TestColourScience::cieLabOfKnownColours() {
    QFETCH(QString, colour);
    QFETCH(Lab, expected);
    const CieLab lab = ToCieLab(QColor(colour).rgb());
    // Rounded to the table's four decimals, since the computed value carries many more.
    QCOMPARE(std::round(lab.l * 1e4) / 1e4, expected.l);
    // Rounding a tiny negative value gives -0.0; adding 0.0 turns it into plain zero, which is
    // what the rows for white and black expect.
    QCOMPARE(std::round(lab.a * 1e4) / 1e4 + 0.0, expected.a);
    QCOMPARE(std::round(lab.b * 1e4) / 1e4 + 0.0, expected.b);
}

// Sharma, Wu and Dalal (2005), table 1: the 34 pairs and their CIEDE2000
// differences to four decimals, each both ways round.
void TestColourScience::ciede2000_data() {
    QTest::addColumn<Lab>("first");
    QTest::addColumn<Lab>("second");
    QTest::addColumn<double>("expected");
    // clang-format off
    QTest::newRow("pair  1") << Lab{50.0000, 2.6772, -79.7751} << Lab{50.0000, 0.0000, -82.7485} << 2.0425;
    QTest::newRow("pair  2") << Lab{50.0000, 3.1571, -77.2803} << Lab{50.0000, 0.0000, -82.7485} << 2.8615;
    QTest::newRow("pair  3") << Lab{50.0000, 2.8361, -74.0200} << Lab{50.0000, 0.0000, -82.7485} << 3.4412;
    QTest::newRow("pair  4") << Lab{50.0000, -1.3802, -84.2814} << Lab{50.0000, 0.0000, -82.7485} << 1.0000;
    QTest::newRow("pair  5") << Lab{50.0000, -1.1848, -84.8006} << Lab{50.0000, 0.0000, -82.7485} << 1.0000;
    QTest::newRow("pair  6") << Lab{50.0000, -0.9009, -85.5211} << Lab{50.0000, 0.0000, -82.7485} << 1.0000;
    // The first colour has a = b = 0 and therefore no hue angle, a case the formula has to treat
    // apart. The next row is the same pair swapped.
    QTest::newRow("pair  7") << Lab{50.0000, 0.0000, 0.0000} << Lab{50.0000, -1.0000, 2.0000} << 2.3669;
    QTest::newRow("pair  8") << Lab{50.0000, -1.0000, 2.0000} << Lab{50.0000, 0.0000, 0.0000} << 2.3669;
    QTest::newRow("pair  9") << Lab{50.0000, 2.4900, -0.0010} << Lab{50.0000, -2.4900, 0.0009} << 7.1792;
    QTest::newRow("pair 10") << Lab{50.0000, 2.4900, -0.0010} << Lab{50.0000, -2.4900, 0.0010} << 7.1792;
    // Here b differs from the row above by just 0.0001, yet the result jumps from 7.1792 to
    // 7.2195. The hues are about half a turn apart, and the mean hue flips to the other side, so
    // the handling of angles must be exact.
    QTest::newRow("pair 11") << Lab{50.0000, 2.4900, -0.0010} << Lab{50.0000, -2.4900, 0.0011} << 7.2195;
    QTest::newRow("pair 12") << Lab{50.0000, 2.4900, -0.0010} << Lab{50.0000, -2.4900, 0.0012} << 7.2195;
    QTest::newRow("pair 13") << Lab{50.0000, -0.0010, 2.4900} << Lab{50.0000, 0.0009, -2.4900} << 4.8045;
    QTest::newRow("pair 14") << Lab{50.0000, -0.0010, 2.4900} << Lab{50.0000, 0.0010, -2.4900} << 4.8045;
    // The same jump at another hue: from 4.8045 to 4.7461 for a step of 0.0001 in a.
    QTest::newRow("pair 15") << Lab{50.0000, -0.0010, 2.4900} << Lab{50.0000, 0.0011, -2.4900} << 4.7461;
    QTest::newRow("pair 16") << Lab{50.0000, 2.5000, 0.0000} << Lab{50.0000, 0.0000, -2.5000} << 4.3065;
    QTest::newRow("pair 17") << Lab{50.0000, 2.5000, 0.0000} << Lab{73.0000, 25.0000, -18.0000} << 27.1492;
    QTest::newRow("pair 18") << Lab{50.0000, 2.5000, 0.0000} << Lab{61.0000, -5.0000, 29.0000} << 22.8977;
    QTest::newRow("pair 19") << Lab{50.0000, 2.5000, 0.0000} << Lab{56.0000, -27.0000, -3.0000} << 31.9030;
    QTest::newRow("pair 20") << Lab{50.0000, 2.5000, 0.0000} << Lab{58.0000, 24.0000, 15.0000} << 19.4535;
    QTest::newRow("pair 21") << Lab{50.0000, 2.5000, 0.0000} << Lab{50.0000, 3.1736, 0.5854} << 1.0000;
    QTest::newRow("pair 22") << Lab{50.0000, 2.5000, 0.0000} << Lab{50.0000, 3.2972, 0.0000} << 1.0000;
    QTest::newRow("pair 23") << Lab{50.0000, 2.5000, 0.0000} << Lab{50.0000, 1.8634, 0.5757} << 1.0000;
    QTest::newRow("pair 24") << Lab{50.0000, 2.5000, 0.0000} << Lab{50.0000, 3.2592, 0.3350} << 1.0000;
    QTest::newRow("pair 25") << Lab{60.2574, -34.0099, 36.2677} << Lab{60.4626, -34.1751, 39.4387} << 1.2644;
    QTest::newRow("pair 26") << Lab{63.0109, -31.0961, -5.8663} << Lab{62.8187, -29.7946, -4.0864} << 1.2630;
    QTest::newRow("pair 27") << Lab{61.2901, 3.7196, -5.3901} << Lab{61.4292, 2.2480, -4.9620} << 1.8731;
    QTest::newRow("pair 28") << Lab{35.0831, -44.1164, 3.7933} << Lab{35.0232, -40.0716, 1.5901} << 1.8645;
    QTest::newRow("pair 29") << Lab{22.7233, 20.0904, -46.6940} << Lab{23.0331, 14.9730, -42.5619} << 2.0373;
    QTest::newRow("pair 30") << Lab{36.4612, 47.8580, 18.3852} << Lab{36.2715, 50.5065, 21.2231} << 1.4146;
    QTest::newRow("pair 31") << Lab{90.8027, -2.0831, 1.4410} << Lab{91.1528, -1.6435, 0.0447} << 1.4441;
    QTest::newRow("pair 32") << Lab{90.9257, -0.5406, -0.9208} << Lab{88.6381, -0.8985, -0.7239} << 1.5381;
    QTest::newRow("pair 33") << Lab{6.7747, -0.2908, -2.4247} << Lab{5.8714, -0.0985, -2.2286} << 0.6377;
    QTest::newRow("pair 34") << Lab{2.0776, 0.0795, -1.1350} << Lab{0.9033, -0.0636, -0.5514} << 0.9082;
    // clang-format on
}

void TestColourScience::ciede2000() {
    QFETCH(Lab, first);
    QFETCH(Lab, second);
    QFETCH(double, expected);
    const CieLab x{first.l, first.a, first.b};
    const CieLab y{second.l, second.a, second.b};
    QCOMPARE(std::round(Ciede2000(x, y) * 1e4) / 1e4, expected);
    // Swapping the colours must not change the result, which would happen if the hue difference or
    // the mean hue favoured one side.
    QCOMPARE(std::round(Ciede2000(y, x) * 1e4) / 1e4, expected);
}

// The orders by OKLab's published coordinates of the sRGB primaries and
// secondaries (Ottosson 2020): hue angles red 29°, yellow 110°, green 142°,
// cyan 195°, blue 264°, magenta 328°; lightness blue 0.452 < red 0.628 <
// magenta 0.702 < green 0.866 < cyan 0.905 < yellow 0.968. Greys have no
// hue: last, dark to light. Equal keys keep the file's order.
void TestColourScience::colourOrders_data() {
    QTest::addColumn<QList<QRgb>>("colours");
    QTest::addColumn<int>("order");
    // How many places are wanted; 0 asks for all of them.
    QTest::addColumn<std::size_t>("first");
    // Places in the list of colours, counted from 0, and not slot numbers.
    QTest::addColumn<QList<int>>("places");
    // By place: 0 white, 1 blue, 2 yellow, 3 grey, 4 red, 5 cyan, 6 black, 7 magenta, 8 green. By
    // hue this gives 4, 2, 8, 5, 1, 7 and then the greys 6, 3, 0.
    const QList<QRgb> mixed{0xFFFFFFFF, 0xFF0000FF, 0xFFFFFF00, 0xFF808080, 0xFFFF0000,
                            0xFF00FFFF, 0xFF000000, 0xFFFF00FF, 0xFF00FF00};
    // clang-format off
    QTest::newRow("as stored")      << mixed << int(ColourOrder::Stored)    << std::size_t(0) << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("by hue")         << mixed << int(ColourOrder::Hue)       << std::size_t(0) << QList<int>{4, 2, 8, 5, 1, 7, 6, 3, 0};
    QTest::newRow("by lightness")   << mixed << int(ColourOrder::Lightness) << std::size_t(0) << QList<int>{6, 1, 3, 4, 7, 8, 5, 2, 0};
    // The start of the row above: asking for three must give the same first three as ordering the
    // whole list.
    QTest::newRow("first three")    << mixed << int(ColourOrder::Lightness) << std::size_t(3) << QList<int>{6, 1, 3};
    // Places 0 and 2 hold one colour and stay in that order; black, having no hue, moves behind
    // both although it stands between them.
    QTest::newRow("ties stay")      << QList<QRgb>{0xFF336699, 0xFF000000, 0xFF336699} << int(ColourOrder::Hue) << std::size_t(0) << QList<int>{0, 2, 1};
    QTest::newRow("nothing")        << QList<QRgb>{} << int(ColourOrder::Hue) << std::size_t(0) << QList<int>{};
    // clang-format on
}

void TestColourScience::colourOrders() {
    QFETCH(QList<QRgb>, colours);
    QFETCH(int, order);
    QFETCH(std::size_t, first);
    QFETCH(QList<int>, places);
    std::vector<OkLab> lab;
    std::vector<Swatch> swatches;
    // Both lists are filled in step, so a place in one is the same colour in the other.
    for (const QRgb colour : colours) {
        lab.push_back(ToOkLab(colour));
        swatches.push_back({int(swatches.size()) + 1, colour});
    }
    const std::vector<int> got = OrderedPlaces(lab, ColourOrder(order), first);
    QCOMPARE(QList<int>(got.begin(), got.end()), places);
    // OrderedSwatches is not told how many to return, so it is compared where the table holds the
    // full order.
    if (first == 0) {
        // The swatches keep their numbers in any order.
        const std::vector<Swatch> ordered = OrderedSwatches(swatches, ColourOrder(order));
        // Checked before the loop, which would otherwise pass for a result that is too short.
        QCOMPARE(ordered.size(), swatches.size());
        for (std::size_t i = 0; i < ordered.size(); ++i)
            QCOMPARE(ordered[i], swatches[std::size_t(places[qsizetype(i)])]);
    }
}

// Starts without an application object, which is enough for arithmetic on colours. A test here
// that needed windows, the clipboard or an event loop would need QTEST_MAIN instead.
QTEST_APPLESS_MAIN(TestColourScience)
#include "tst_colourscience.moc"
