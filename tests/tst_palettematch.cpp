// How alike two palettes are: their distance against an independent
// computation (every one-to-one matching tried), the pairs it matches, and
// the groups of almost the same palettes found in a planted collection.
#include "colour/palettematch.h"

#include <QColor>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <random>

namespace {

using Colours = QList<QRgb>;

QRgb hex(const char* text) {
    return QColor(QLatin1String(text)).rgb();
}

std::vector<OkLab> labOf(const Colours& colours) {
    std::vector<OkLab> lab;
    for (const QRgb colour : colours)
        lab.push_back(ToOkLab(colour));
    return lab;
}

double plainDistance(const OkLab& x, const OkLab& y) {
    return std::sqrt(std::pow(x.l - y.l, 2) + std::pow(x.a - y.a, 2) + std::pow(x.b - y.b, 2));
}

// A colour without a partner, the plain way: its distance to the nearest
// colour of the other palette, 0.5 where that has none.
double alone(const OkLab& colour, const std::vector<OkLab>& other) {
    double least = other.empty() ? 0.5 : std::numeric_limits<double>::infinity();
    for (const OkLab& c : other)
        least = std::min(least, plainDistance(colour, c));
    return least;
}

// The distance the plain way: every matching of the larger palette's
// colours to the smaller one's (or to no partner) tried; the least sum of
// the pairs, then the colours left over each at their nearest.
double everyMatching(const std::vector<OkLab>& x, const std::vector<OkLab>& y) {
    const std::size_t n = std::max(x.size(), y.size());
    if (n == 0)
        return 0;
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t(0));
    double best = std::numeric_limits<double>::infinity();
    double leftOver = 0;
    do {
        double sum = 0;
        double alones = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = order[i];
            if (i < x.size() && j < y.size())
                sum += plainDistance(x[i], y[j]);
            else
                alones += i < x.size() ? alone(x[i], y) : j < y.size() ? alone(y[j], x) : 0;
        }
        if (sum < best - 1e-12) {
            best = sum;
            leftOver = alones;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    return (best + leftOver) / double(n);
}

OkLab moved(const OkLab& colour, double by, std::mt19937& random) {
    // A step of that length in a random direction.
    std::normal_distribution<double> normal;
    const double l = normal(random), a = normal(random), b = normal(random);
    const double length = std::sqrt(l * l + a * a + b * b);
    return {colour.l + by * l / length, colour.a + by * a / length, colour.b + by * b / length};
}

} // namespace

class TestPaletteMatch : public QObject {
    Q_OBJECT
private slots:
    void distance_data();
    void distance();
    void matchedPairs();
    void plantedCollection();
    void familyAsEveryPairJudges_data();
    void familyAsEveryPairJudges();
    void noChains();
    void unequalCountsAsEveryMatching();
    void longPalettes();
    void veryLongPalettesInBoundedMemory();
    void nearestFreeNeverBelowTheLeast();
    void similarByColourNotCount();
    void paddingCountedOnce_data();
    void paddingCountedOnce();
};

void TestPaletteMatch::distance_data() {
    QTest::addColumn<Colours>("first");
    QTest::addColumn<Colours>("second");
    QTest::addColumn<double>("expected"); // -1: only as every matching gives it
    QTest::addColumn<bool>("almostSame");
    const QRgb red = hex("#FF0000"), green = hex("#00A000"), blue = hex("#0000FF"),
               white = hex("#FFFFFF"), black = hex("#000000"), grey = hex("#808080");
    // clang-format off
    QTest::newRow("identical")              << Colours{red, green, blue} << Colours{red, green, blue} << 0.0 << true;
    QTest::newRow("reordered")              << Colours{red, green, blue, white} << Colours{white, blue, red, green} << 0.0 << true;
    QTest::newRow("one colour nudged")      << Colours{red, green, blue} << Colours{hex("#FE0202"), green, blue} << -1.0 << true;
    QTest::newRow("all nudged, reordered")  << Colours{red, green, blue, grey} << Colours{hex("#828282"), hex("#0101FD"), hex("#FD0101"), hex("#02A102")} << -1.0 << true;
    QTest::newRow("one colour replaced")    << Colours{red, green, blue, white, black, grey} << Colours{red, green, blue, white, black, hex("#FFFF00")} << -1.0 << false;
    QTest::newRow("one colour more")        << Colours{red, green, blue} << Colours{red, green, blue, white} << -1.0 << false;
    QTest::newRow("a colour there, again")  << Colours{red, green, blue} << Colours{red, green, blue, red} << 0.0 << false;
    QTest::newRow("two fewer")              << Colours{red, green, blue, white} << Colours{blue, red} << -1.0 << false;
    QTest::newRow("greedy is not least")    << Colours{hex("#808080"), hex("#A0A0A0")} << Colours{hex("#909090"), hex("#FFFFFF")} << -1.0 << false;
    QTest::newRow("both empty")             << Colours{} << Colours{} << 0.0 << false;
    QTest::newRow("one empty")              << Colours{red, green} << Colours{} << 0.5 << false;
    QTest::newRow("black and white")        << Colours{black} << Colours{white} << 1.0 << false;
    // clang-format on
}

void TestPaletteMatch::distance() {
    QFETCH(Colours, first);
    QFETCH(Colours, second);
    QFETCH(double, expected);
    QFETCH(bool, almostSame);
    const std::vector<OkLab> x = labOf(first), y = labOf(second);
    const double plain = everyMatching(x, y);
    if (expected >= 0)
        QVERIFY2(std::abs(plain - expected) < 1e-3, qPrintable(QString::number(plain)));
    QVERIFY2(std::abs(PaletteDistance(x, y) - plain) < 1e-12,
             qPrintable(QStringLiteral("%1 against %2").arg(PaletteDistance(x, y)).arg(plain)));
    QCOMPARE(PaletteDistance(y, x), PaletteDistance(x, y)); // either way round
    // Palettes without colours are never almost the same: nothing to compare.
    QCOMPARE(AlmostSame(MatchPalettes(x, y)) && !x.empty(), almostSame);
}

// Each colour with its partner whatever the order; the larger palette's
// colours without one at the end, costing their distance to the nearest
// colour of the other.
void TestPaletteMatch::matchedPairs() {
    const std::vector<OkLab> x = labOf({hex("#FF0000"), hex("#00FF00")});
    const std::vector<OkLab> y = labOf({hex("#FFFFFF"), hex("#00FE00"), hex("#FF0101")});
    const PaletteMatch match = MatchPalettes(x, y);
    QCOMPARE(match.pairs.size(), std::size_t(3));
    QCOMPARE(match.pairs[0].first, 0);
    QCOMPARE(match.pairs[0].second, 2);
    QCOMPARE(match.pairs[1].first, 1);
    QCOMPARE(match.pairs[1].second, 1);
    QCOMPARE(match.pairs[2].first, -1);
    QCOMPARE(match.pairs[2].second, 0);
    QCOMPARE(match.pairs[2].distance,
             ColourDistance(y[0], x[1])); // white: green is nearer than red
    QVERIFY(match.pairs[0].distance < kJustNoticeable);
}

// A collection with copies planted: each reordered copy, each copy with
// every colour nudged by a just-noticeable step, and each with one colour
// nudged further, is found with its original; a copy with one colour
// replaced or left out, and the unrelated palettes, are in no group.
void TestPaletteMatch::plantedCollection() {
    std::mt19937 random(2009);
    std::uniform_real_distribution<double> unit;
    std::uniform_int_distribution<int> counts(4, 16);
    std::vector<LabPalette> palettes;
    for (int i = 0; i < 600; ++i) {
        LabPalette palette;
        palette.count = counts(random);
        for (int k = 0; k < palette.count; ++k)
            palette.colours[std::size_t(k)] = ToOkLab(
                qRgb(int(unit(random) * 255), int(unit(random) * 255), int(unit(random) * 255)));
        palettes.push_back(palette);
    }
    std::vector<std::vector<std::size_t>> planted;
    for (std::size_t original = 0; original < 600; original += 12) {
        const LabPalette base = palettes[original];
        LabPalette reordered = base;
        std::shuffle(reordered.colours.begin(), reordered.colours.begin() + base.count, random);
        LabPalette nudged = reordered;
        for (int k = 0; k < base.count; ++k)
            nudged.colours[std::size_t(k)] =
                moved(nudged.colours[std::size_t(k)], kJustNoticeable, random);
        LabPalette oneFurther = base;
        oneFurther.colours[0] = moved(base.colours[0], 0.05, random);
        LabPalette replaced = base; // not a copy
        replaced.colours[1] = moved(base.colours[1], 0.3, random);
        LabPalette shorter = base; // not a copy
        --shorter.count;
        std::vector<std::size_t> group{original};
        for (const LabPalette& copy : {reordered, nudged, oneFurther}) {
            group.push_back(palettes.size());
            palettes.push_back(copy);
        }
        planted.push_back(group);
        palettes.push_back(replaced);
        palettes.push_back(shorter);
    }
    palettes.push_back(LabPalette{}); // two without colours: in no group
    palettes.push_back(LabPalette{});
    const auto found = AlmostSameGroups(palettes);
    QCOMPARE(found.size(), planted.size());
    for (std::size_t i = 0; i < planted.size(); ++i)
        QCOMPARE(found[i], planted[i]);
}

void TestPaletteMatch::familyAsEveryPairJudges_data() {
    QTest::addColumn<double>("nudge"); // each colour moved by up to this
    // clang-format off
    QTest::newRow("copies, all one group")       << 0.02;
    QTest::newRow("close: groups and outsiders") << 0.06;
    QTest::newRow("related, none the same")      << 0.09;
    // clang-format on
}

// A family of variants of one palette, as close in every cheap bound as
// the search meets them, every pair tried by the matching itself: each
// member is almost the same as its group's first, no two firsts are almost
// the same, a member near the firsts of two groups is in the nearer, and
// every palette almost the same as an earlier first is in a group.
void TestPaletteMatch::familyAsEveryPairJudges() {
    QFETCH(double, nudge);
    std::mt19937 random(1207);
    std::uniform_real_distribution<double> unit(0, 1);
    LabPalette base;
    base.count = 12;
    for (int k = 0; k < base.count; ++k)
        base.colours[std::size_t(k)] = ToOkLab(
            qRgb(int(unit(random) * 255), int(unit(random) * 255), int(unit(random) * 255)));
    std::vector<LabPalette> family(240, base);
    for (LabPalette& variant : family) {
        std::shuffle(variant.colours.begin(), variant.colours.begin() + variant.count, random);
        for (int k = 0; k < variant.count; ++k)
            variant.colours[std::size_t(k)] =
                moved(variant.colours[std::size_t(k)], nudge * unit(random), random);
    }
    const auto same = [&](std::size_t x, std::size_t y) {
        return AlmostSame(MatchPalettes(family[x].All(), family[y].All()));
    };
    const auto distance = [&](std::size_t x, std::size_t y) {
        return PaletteDistance(family[x].All(), family[y].All());
    };
    const std::vector<std::vector<std::size_t>> groups = AlmostSameGroups(family);
    std::vector<std::size_t> firsts;
    std::vector<bool> grouped(family.size(), false);
    for (const std::vector<std::size_t>& group : groups) {
        firsts.push_back(group.front());
        for (const std::size_t member : group) {
            QVERIFY(!grouped[member]);
            grouped[member] = true;
        }
    }
    for (std::size_t f = 0; f < firsts.size(); ++f)
        for (std::size_t g = 0; g < f; ++g)
            QVERIFY(!same(firsts[g], firsts[f]));
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (const std::size_t member : groups[g]) {
            if (member == groups[g].front())
                continue;
            QVERIFY(same(groups[g].front(), member));
            for (const std::size_t other : firsts)
                if (other < member && other != groups[g].front() && same(other, member))
                    QVERIFY(distance(groups[g].front(), member) <= distance(other, member));
        }
    for (std::size_t i = 0; i < family.size(); ++i)
        for (const std::size_t first : firsts)
            if (first < i && same(first, i))
                QVERIFY(grouped[i]);
    if (nudge <= 0.02) // copies: one group, every one in it
        QCOMPARE(groups.size(), std::size_t(1));
}

// Six palettes of one colour, each 0.025 lighter than the last: each is
// almost the same as its neighbours only, and no group reaches from the
// first to the last.
void TestPaletteMatch::noChains() {
    std::vector<LabPalette> steps(6);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        steps[k].count = 1;
        steps[k].colours[0] = OkLab{0.4 + 0.025 * double(k), 0.05, -0.05};
    }
    const std::vector<std::vector<std::size_t>> expected{{0, 1}, {2, 3}, {4, 5}};
    QCOMPARE(AlmostSameGroups(steps), expected);
    // One between two groups' firsts joins the nearer.
    std::vector<LabPalette> between(3);
    for (LabPalette& palette : between)
        palette.count = 1;
    between[0].colours[0] = OkLab{0.40, 0, 0};
    between[1].colours[0] = OkLab{0.45, 0, 0};
    between[2].colours[0] = OkLab{0.428, 0, 0}; // 0.028 from the first, 0.022 from the second
    const std::vector<std::vector<std::size_t>> nearer{{1, 2}};
    QCOMPARE(AlmostSameGroups(between), nearer);
}

QTEST_APPLESS_MAIN(TestPaletteMatch)
// Palettes of different counts: the smaller one's colours each take a
// partner in the larger, the rest cost 0.5, as every matching tried says.
void TestPaletteMatch::unequalCountsAsEveryMatching() {
    std::mt19937 random(45);
    std::uniform_real_distribution<double> unit;
    std::uniform_int_distribution<int> small(0, 4), large(5, 8);
    for (int round = 0; round < 60; ++round) {
        std::vector<OkLab> x(std::size_t(small(random))), y(std::size_t(large(random)));
        for (std::vector<OkLab>* palette : {&x, &y})
            for (OkLab& colour : *palette)
                colour = {unit(random), unit(random) * 0.4 - 0.2, unit(random) * 0.4 - 0.2};
        const double plain = everyMatching(x, y);
        QVERIFY(std::abs(PaletteDistance(x, y) - plain) < 1e-12);
        QVERIFY(std::abs(PaletteDistance(y, x) - plain) < 1e-12);
        QVERIFY(std::abs(MatchPalettes(x, y).distance - plain) < 1e-12);
        QCOMPARE(MatchPalettes(y, x).pairs.size(), y.size());
    }
}

// Palettes of more than 16 colours (another program's) are matched whole:
// a reordered copy with every colour nudged is almost the same and grouped
// with its original; one with a colour more is not, nor one with a colour
// replaced.
void TestPaletteMatch::longPalettes() {
    std::mt19937 random(77);
    std::uniform_real_distribution<double> unit;
    const auto longPalette = [&](int count) {
        LabPalette palette;
        for (int i = 0; i < count; ++i)
            palette.many.push_back(
                {unit(random), unit(random) * 0.4 - 0.2, unit(random) * 0.4 - 0.2});
        return palette;
    };
    const LabPalette original = longPalette(40);
    LabPalette copy = original;
    std::shuffle(copy.many.begin(), copy.many.end(), random);
    for (OkLab& colour : copy.many)
        colour = moved(colour, kJustNoticeable * 0.5, random);
    LabPalette more = original;
    more.many.push_back({0.5, 0.1, 0.1});
    LabPalette replaced = copy;
    replaced.many[7] = {1.0 - replaced.many[7].l, 0, 0};
    QCOMPARE(original.All().size(), std::size_t(40));
    QVERIFY(AlmostSame(MatchPalettes(original.All(), copy.All())));
    QVERIFY(!AlmostSame(MatchPalettes(original.All(), replaced.All())));
    const std::vector<LabPalette> palettes{original, more, longPalette(40), copy, replaced};
    const std::vector<std::vector<std::size_t>> groups = AlmostSameGroups(palettes);
    QCOMPARE(groups, (std::vector<std::vector<std::size_t>>{{0, 3}}));
}

// 65,536 colours against as many: a table of every distance would take
// 34 GB. The copy, reordered and nudged, is matched one to one, its
// distance the nudge's; it and byte-identical copies are grouped, a copy
// with a colour replaced is not; the search says how far it got.
void TestPaletteMatch::veryLongPalettesInBoundedMemory() {
    constexpr int kCount = 65536;
    std::mt19937 random(5);
    std::uniform_int_distribution<unsigned> rgb(0, 0xFFFFFF);
    LabPalette original;
    for (int i = 0; i < kCount; ++i)
        original.many.push_back(ToOkLab(QRgb(0xFF000000u | rgb(random))));
    LabPalette nudged = original;
    std::shuffle(nudged.many.begin(), nudged.many.end(), random);
    for (OkLab& colour : nudged.many)
        colour = moved(colour, kJustNoticeable * 0.25, random);
    const PaletteMatch match = MatchPalettes(original.All(), nudged.All());
    QVERIFY2(match.distance < kJustNoticeable * 0.5, QByteArray::number(match.distance));
    QCOMPARE(match.pairs.size(), std::size_t(kCount));
    std::vector<bool> taken(kCount, false);
    for (const ColourPair& pair : match.pairs) {
        QVERIFY(pair.first >= 0 && pair.second >= 0);
        QVERIFY(!taken[std::size_t(pair.second)]);
        taken[std::size_t(pair.second)] = true;
    }
    LabPalette replaced = nudged;
    replaced.many[100] = {1.0 - replaced.many[100].l, 0.3, -0.3};
    std::atomic<int> percent{-1};
    const std::vector<LabPalette> palettes{original, LabPalette{}, replaced, original, nudged};
    QCOMPARE(AlmostSameGroups(palettes, &percent),
             (std::vector<std::vector<std::size_t>>{{0, 3, 4}}));
    QCOMPARE(percent.load(), 100);
}

// Past the exact method's reach (170 against 200 colours), nearest free
// partners: a reordered copy costs nothing, and colours far from all are
// the ones left without a partner.
void TestPaletteMatch::nearestFreeNeverBelowTheLeast() {
    std::mt19937 random(11);
    std::uniform_int_distribution<unsigned> rgb(0, 0xFFFFFF);
    std::vector<OkLab> x;
    for (int i = 0; i < 170; ++i)
        x.push_back(ToOkLab(QRgb(0xFF000000u | rgb(random))));
    std::vector<OkLab> y = x;
    std::shuffle(y.begin(), y.end(), random);
    for (int i = 0; i < 30; ++i)
        y.insert(y.begin() + 5 * i, OkLab{2, 0, 0}); // far from all, early in the file
    const PaletteMatch match = MatchPalettes(x, y);
    QVERIFY(std::abs(match.distance - 30 * alone(OkLab{2, 0, 0}, x) / 200) < 1e-12);
    for (const ColourPair& pair : match.pairs)
        if (pair.first < 0)
            QCOMPARE(y[std::size_t(pair.second)].l, 2.0);
        else
            QCOMPARE(pair.distance, 0.0);
    QVERIFY(std::abs(PaletteDistance(x, y) - match.distance) < 1e-12);
}

// "Ähnlichkeit" ranks by colour, not by count: for an autumn palette of
// eight browns and oranges, the warm palettes of other counts come before
// the greys and blues of its own count.
void TestPaletteMatch::similarByColourNotCount() {
    const std::vector<OkLab> autumn =
        labOf({hex("#5C3317"), hex("#8B4513"), hex("#A0522D"), hex("#CD853F"), hex("#D2691E"),
               hex("#E07B39"), hex("#B8860B"), hex("#FF8C00")});
    const std::vector<std::pair<const char*, std::vector<OkLab>>> others{
        {"eight greys", labOf({hex("#202020"), hex("#404040"), hex("#606060"), hex("#808080"),
                               hex("#A0A0A0"), hex("#C0C0C0"), hex("#E0E0E0"), hex("#F0F0F0")})},
        {"eight blues", labOf({hex("#000080"), hex("#00008B"), hex("#0000CD"), hex("#4169E1"),
                               hex("#1E90FF"), hex("#6495ED"), hex("#87CEEB"), hex("#4682B4")})},
        {"six browns", labOf({hex("#603418"), hex("#8A4614"), hex("#A3552F"), hex("#CC8640"),
                              hex("#D66B20"), hex("#FF8F05")})},
        {"twelve warm", labOf({hex("#5A3216"), hex("#8D4715"), hex("#9E502B"), hex("#CB833D"),
                               hex("#D46B20"), hex("#E27D3B"), hex("#B6840A"), hex("#FD8A02"),
                               hex("#C04000"), hex("#DAA520"), hex("#E9967A"), hex("#800000")})}};
    std::vector<std::pair<double, std::string>> ranked;
    for (const auto& [name, colours] : others)
        ranked.push_back({PaletteDistance(autumn, colours), name});
    std::sort(ranked.begin(), ranked.end());
    QCOMPARE(ranked[0].second, std::string("six browns"));
    QCOMPARE(ranked[1].second, std::string("twelve warm"));
}

// A palette written padded to 256 entries by one colour repeated counts
// the padding once: it is almost the same as the palette it pads, and
// grouped with it.
void TestPaletteMatch::paddingCountedOnce_data() {
    QTest::addColumn<bool>("blackThere"); // the padding's colour is one of the palette's
    QTest::newRow("black, the first colour, repeated") << true;
    QTest::newRow("a colour of its own repeated") << false;
}

void TestPaletteMatch::paddingCountedOnce() {
    QFETCH(bool, blackThere);
    std::mt19937 random(32);
    std::uniform_int_distribution<unsigned> rgb(0x101010, 0xFFFFFF);
    std::vector<OkLab> palette{ToOkLab(blackThere ? hex("#000000") : hex("#102030"))};
    while (palette.size() < 32)
        palette.push_back(ToOkLab(QRgb(0xFF000000u | rgb(random))));
    std::vector<OkLab> padded = palette;
    padded.resize(256, ToOkLab(hex("#000000")));
    const std::span<const OkLab> counted = WithoutPadding(padded);
    QCOMPARE(counted.size(), blackThere ? std::size_t(32) : std::size_t(33));
    QVERIFY(std::equal(palette.begin(), palette.end(), counted.begin(),
                       [](const OkLab& x, const OkLab& y) { return x.l == y.l && x.b == y.b; }));
    QCOMPARE(WithoutPadding(palette).size(), palette.size()); // nothing repeated at the end
    LabPalette plain, long256;
    plain.many = palette;
    long256.many.assign(counted.begin(), counted.end());
    const std::vector<LabPalette> palettes{plain, long256};
    QCOMPARE(AlmostSameGroups(palettes).size(), std::size_t(blackThere ? 1 : 0));
    if (!blackThere) // a colour more, but like none of the others: far
        QVERIFY(PaletteDistance(palette, std::vector<OkLab>(counted.begin(), counted.end())) > 0);
}

#include "tst_palettematch.moc"
