#include "colour/palettematch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr int kMost = 16;
using Costs = std::array<std::array<double, kMost>, kMost>;

// The two palettes' costs, the smaller one's rows or columns filled up
// with colours that cost kUnmatchedColour against anything.
Costs costsOf(std::span<const OkLab> first, std::span<const OkLab> second, int n) {
    Costs cost{};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            cost[std::size_t(i)][std::size_t(j)] =
                i < int(first.size()) && j < int(second.size())
                    ? ColourDistance(first[std::size_t(i)], second[std::size_t(j)])
                    : kUnmatchedColour;
    return cost;
}

} // namespace

namespace {

// The least-cost assignment of each of n rows to one of m columns (n at
// most m) by the Hungarian method with potentials, O(n² m): a palette of 16
// against one of thousands stays quick. `cost(row, column)` counts from 1,
// as the method is written (column 0 stands for "none yet"). Gives each
// row's column in `columnOf`. The work space (m + 1 each) is the caller's.
struct WorkSpace {
    double* u;
    double* v;
    double* least;
    int* rowOf;
    int* way;
    char* used;
};

template <class Cost>
void hungarian(const Cost& cost, int n, int m, const WorkSpace& w, int* columnOf) {
    constexpr double kInfinite = std::numeric_limits<double>::infinity();
    std::fill(w.u, w.u + n + 1, 0.0);
    std::fill(w.v, w.v + m + 1, 0.0);
    std::fill(w.rowOf, w.rowOf + m + 1, 0);
    std::fill(w.way, w.way + m + 1, 0);
    for (int row = 1; row <= n; ++row) {
        w.rowOf[0] = row;
        int column = 0;
        std::fill(w.least, w.least + m + 1, kInfinite);
        std::fill(w.used, w.used + m + 1, char(0));
        do {
            w.used[column] = 1;
            const int from = w.rowOf[column];
            double delta = kInfinite;
            int next = 0;
            for (int j = 1; j <= m; ++j) {
                if (w.used[j])
                    continue;
                const double reduced = cost(from, j) - w.u[from] - w.v[j];
                if (reduced < w.least[j]) {
                    w.least[j] = reduced;
                    w.way[j] = column;
                }
                if (w.least[j] < delta) {
                    delta = w.least[j];
                    next = j;
                }
            }
            for (int j = 0; j <= m; ++j) {
                if (w.used[j]) {
                    w.u[w.rowOf[j]] += delta;
                    w.v[j] -= delta;
                } else {
                    w.least[j] -= delta;
                }
            }
            column = next;
        } while (w.rowOf[column] != 0);
        do {
            const int previous = w.way[column];
            w.rowOf[column] = w.rowOf[previous];
            column = previous;
        } while (column != 0);
    }
    std::fill(columnOf, columnOf + n, -1);
    for (int j = 1; j <= m; ++j)
        if (w.rowOf[j] != 0)
            columnOf[w.rowOf[j] - 1] = j - 1;
}

// Two palettes of up to 16 colours each, on the stack: the search for
// almost the same palettes matches millions of pairs.
template <class Cost> std::array<int, kMost> assign(const Cost& cost, int n) {
    std::array<double, kMost + 1> u, v, least;
    std::array<int, kMost + 1> rowOf, way;
    std::array<char, kMost + 1> used;
    std::array<int, kMost> columnOf;
    hungarian(cost, n, n, {u.data(), v.data(), least.data(), rowOf.data(), way.data(), used.data()},
              columnOf.data());
    return columnOf;
}

// Past this much work (n² m steps of the exact method), two long palettes
// are matched by nearest free partners instead: the exact method for 1,816
// colours against as many would take seconds, for 65,536 hours.
constexpr double kExactWork = double(1 << 22);

// The exact matching of two palettes' colours; the partners in `columnOf`
// (rows of them). Palettes of up to 16 colours on the stack, their
// distances worked out once: the sorts and the search for almost the same
// palettes match millions of pairs. Longer ones work out each distance as
// the method asks for it: no table that grows with both counts.
void assignExact(std::span<const OkLab> rowColours, std::span<const OkLab> columnColours,
                 int* columnOf) {
    const std::size_t n = rowColours.size();
    const std::size_t m = columnColours.size();
    if (m <= std::size_t(kMost)) {
        Costs cost;
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < m; ++j)
                cost[i][j] = ColourDistance(rowColours[i], columnColours[j]);
        std::array<double, kMost + 1> u, v, least;
        std::array<int, kMost + 1> rowOf, way;
        std::array<char, kMost + 1> used;
        hungarian(
            [&cost](int row, int column) {
                return cost[std::size_t(row - 1)][std::size_t(column - 1)];
            },
            int(n), int(m),
            {u.data(), v.data(), least.data(), rowOf.data(), way.data(), used.data()}, columnOf);
        return;
    }
    std::vector<double> u(m + 1), v(m + 1), least(m + 1);
    std::vector<int> rowOf(m + 1), way(m + 1);
    std::vector<char> used(m + 1);
    hungarian(
        [&](int row, int column) {
            return ColourDistance(rowColours[std::size_t(row - 1)],
                                  columnColours[std::size_t(column - 1)]);
        },
        int(n), int(m), {u.data(), v.data(), least.data(), rowOf.data(), way.data(), used.data()},
        columnOf);
}

// Nearest free partners: each colour of the rows, those nearest to a colour
// of the columns first, takes the nearest colour of the columns not taken
// yet, looked for in a grid of OKLab cells kNearColour wide, nearby first. Its sum is never below
// the least one, so a pair found almost the same this way is almost the same; memory and time grow
// with the counts, not their product.
class NearestFree {
public:
    explicit NearestFree(std::span<const OkLab> columns)
        : m_columns(columns),
          // About two colours a cell of the gamut (a quarter of the box):
          // crowded cells would hide colours, sparse ones cost rings.
          m_side(std::clamp(int(std::cbrt(8.0 * double(columns.size()))), 8, 96)),
          m_cell(1.0 / m_side), m_rings(int(std::ceil(kNearColour / m_cell)) + 1) {
        const std::size_t m = columns.size();
        const std::size_t cells = std::size_t(m_side) * std::size_t(m_side) * std::size_t(m_side);
        m_cellOf.resize(m);
        std::vector<int> count(cells + 1, 0);
        for (std::size_t j = 0; j < m; ++j) {
            m_cellOf[j] = cellOf(columns[j]);
            ++count[std::size_t(m_cellOf[j]) + 1];
        }
        for (std::size_t c = 1; c <= cells; ++c)
            count[c] += count[c - 1];
        m_begin.assign(count.begin(), count.end() - 1);
        m_end = m_begin;
        m_entries.resize(m);
        m_placeOf.resize(m);
        for (std::size_t j = 0; j < m; ++j) {
            const std::size_t cell = std::size_t(m_cellOf[j]);
            const int place = m_end[cell]++;
            m_entries[std::size_t(place)] = int(j);
            m_placeOf[j] = place;
        }
        m_taken.assign(m, false);
        m_segmentEnd = m_end;
    }

    // The nearest colour not taken yet, up to `rings` cells away; -1 when
    // none lies there.
    int Nearest(const OkLab& colour, int rings) const {
        const auto [cl, ca, cb] = coordinates(colour);
        int best = -1;
        double bestSquared = std::numeric_limits<double>::infinity();
        for (int ring = 0; ring <= rings; ++ring) {
            for (int dl = -ring; dl <= ring; ++dl)
                for (int da = -ring; da <= ring; ++da)
                    for (int db = -ring; db <= ring; ++db) {
                        if (std::max({std::abs(dl), std::abs(da), std::abs(db)}) != ring)
                            continue;
                        const int l = cl + dl, a = ca + da, b = cb + db;
                        if (l < 0 || a < 0 || b < 0 || l >= m_side || a >= m_side || b >= m_side)
                            continue;
                        const std::size_t cell = std::size_t((l * m_side + a) * m_side + b);
                        const int last = std::min(m_end[cell], m_begin[cell] + kLooksPerCell);
                        for (int place = m_begin[cell]; place < last; ++place) {
                            const int j = m_entries[std::size_t(place)];
                            const double squared =
                                SquaredColourDistance(colour, m_columns[std::size_t(j)]);
                            if (squared < bestSquared) {
                                bestSquared = squared;
                                best = j;
                                if (squared == 0)
                                    return best;
                            }
                        }
                    }
            // Anything in a further ring lies at least `ring` cells away.
            if (best >= 0 && std::sqrt(bestSquared) <= ring * m_cell)
                break;
        }
        return best;
    }

    int NearRings() const { return m_rings; }
    // The nearest colour, wherever it lies.
    int NearestAnywhere(const OkLab& colour) const {
        const int near = Nearest(colour, m_rings);
        return near >= 0 ? near : Nearest(colour, m_side);
    }

    // Every colour of the columns, taken or not, in the cells within
    // kNearColour's reach of the colour.
    template <class Visit> void ForEachNear(const OkLab& colour, Visit&& visit) const {
        const auto [cl, ca, cb] = coordinates(colour);
        for (int l = std::max(0, cl - m_rings); l <= std::min(m_side - 1, cl + m_rings); ++l)
            for (int a = std::max(0, ca - m_rings); a <= std::min(m_side - 1, ca + m_rings); ++a)
                for (int b = std::max(0, cb - m_rings); b <= std::min(m_side - 1, cb + m_rings);
                     ++b) {
                    const std::size_t cell = std::size_t((l * m_side + a) * m_side + b);
                    for (int place = m_begin[cell]; place < m_segmentEnd[cell]; ++place)
                        visit(m_entries[std::size_t(place)]);
                }
    }

    // The nearest free colour, taken; none near: looked for further out (a
    // colour whose near ones were all taken first), and where the grid's
    // crowded cells hide every free one, the next free one in the file's order.
    int Take(const OkLab& colour) {
        int best = Nearest(colour, m_rings);
        if (best < 0)
            best = Nearest(colour, m_side);
        if (best < 0) {

            while (m_taken[m_nextFree])
                ++m_nextFree;
            best = int(m_nextFree);
        }
        return take(best);
    }

private:
    // A crowded cell (a palette of one colour many times): its first few.
    static constexpr int kLooksPerCell = 256;

    // The grid spans lightness 0 to 1 and a, b from -0.5 to 0.5; colours
    // beyond lie in its outer cells.
    std::array<int, 3> coordinates(const OkLab& colour) const {
        const auto at = [this](double value, double offset) {
            return std::clamp(int(std::floor((value + offset) / m_cell)), 0, m_side - 1);
        };
        return {at(colour.l, 0), at(colour.a, 0.5), at(colour.b, 0.5)};
    }
    int cellOf(const OkLab& colour) const {
        const auto [l, a, b] = coordinates(colour);
        return (l * m_side + a) * m_side + b;
    }
    // Out of its cell: the cell's last entry takes its place.
    int take(int j) {
        const std::size_t cell = std::size_t(m_cellOf[std::size_t(j)]);
        const int place = m_placeOf[std::size_t(j)];
        const int last = --m_end[cell];
        const int moved = m_entries[std::size_t(last)];
        m_entries[std::size_t(place)] = moved;
        m_placeOf[std::size_t(moved)] = place;
        m_taken[std::size_t(j)] = true;
        return j;
    }

    std::span<const OkLab> m_columns;
    int m_side;
    double m_cell;
    int m_rings; // as far as kNearColour reaches
    std::vector<int> m_cellOf, m_begin, m_end, m_segmentEnd, m_entries, m_placeOf;
    std::vector<bool> m_taken;
    std::size_t m_nextFree = 0;
};

// The partners of the rows among the columns (n at most m): exact where
// that is quick, else by nearest free partners.
void assignRectangular(std::span<const OkLab> rowColours, std::span<const OkLab> columnColours,
                       int* columnOf) {
    const double n = double(rowColours.size());
    if (n * n * double(columnColours.size()) <= kExactWork) {
        assignExact(rowColours, columnColours, columnOf);
        return;
    }
    NearestFree free(columnColours);
    // The colours whose partner is plainest (the nearest one closest)
    // choose first: a copy's colours each find their own.
    std::vector<std::pair<double, std::size_t>> order(rowColours.size());
    for (std::size_t i = 0; i < rowColours.size(); ++i) {
        const int nearest = free.Nearest(rowColours[i], free.NearRings());
        order[i] = {nearest < 0
                        ? std::numeric_limits<double>::infinity()
                        : SquaredColourDistance(rowColours[i], columnColours[std::size_t(nearest)]),
                    i};
    }
    std::sort(order.begin(), order.end());
    for (const auto& [distance, i] : order)
        columnOf[i] = free.Take(rowColours[i]);
    // A colour left with a far partner (its near ones taken first) trades
    // with a near colour's holder where that costs less in all: a few
    // rounds of such swaps mend what the greedy order broke.
    std::vector<int> rowOf(columnColours.size(), -1);
    for (std::size_t i = 0; i < rowColours.size(); ++i)
        rowOf[std::size_t(columnOf[i])] = int(i);
    const auto cost = [&](std::size_t row, int column) {
        return ColourDistance(rowColours[row], columnColours[std::size_t(column)]);
    };
    constexpr int kRounds = 8;
    for (int round = 0; round < kRounds; ++round) {
        bool traded = false;
        for (std::size_t i = 0; i < rowColours.size(); ++i) {
            if (cost(i, columnOf[i]) <= kNearColour)
                continue;
            free.ForEachNear(rowColours[i], [&](int c) {
                const int mine = columnOf[i];
                const int holder = rowOf[std::size_t(c)];
                const double before =
                    cost(i, mine) + (holder >= 0 ? cost(std::size_t(holder), c) : 0);
                const double after =
                    cost(i, c) + (holder >= 0 ? cost(std::size_t(holder), mine) : 0);
                if (after >= before - 1e-12)
                    return;
                columnOf[i] = c;
                rowOf[std::size_t(c)] = int(i);
                rowOf[std::size_t(mine)] = holder;
                if (holder >= 0)
                    columnOf[std::size_t(holder)] = mine;
                traded = true;
            });
        }
        if (!traded)
            break;
    }
}

// Long palettes of one count are almost the same when each colour of each
// has a colour of the other within kNearColour, and the colours' distances
// to their nearest ones, both ways, are below kAlmostSame on average: each
// colour's nearest is never further than its partner in the least
// matching, so no pair that matching finds almost the same is missed, in
// time and memory that grow with the counts alone.
bool nearBothWays(std::span<const OkLab> x, std::span<const OkLab> y) {
    const auto oneWay = [](std::span<const OkLab> from, std::span<const OkLab> to) {
        const NearestFree grid(to);
        double sum = 0;
        for (const OkLab& colour : from) {
            const int nearest = grid.Nearest(colour, grid.NearRings());
            if (nearest < 0)
                return false;
            const double d = ColourDistance(colour, to[std::size_t(nearest)]);
            if (d > kNearColour)
                return false;
            sum += d;
        }
        return sum <= kAlmostSame * double(from.size());
    };
    return x.size() == y.size() && oneWay(x, y) && oneWay(y, x);
}

// What each column left without a partner costs: its distance to the
// nearest colour of the rows (kUnmatchedColour where there are none).
// Nothing for palettes of one count, where none is left over.
std::vector<double> leftOverCosts(std::span<const OkLab> rows, std::span<const OkLab> columns) {
    std::vector<double> costs;
    if (rows.size() == columns.size())
        return costs;
    costs.assign(columns.size(), kUnmatchedColour);
    if (rows.empty())
        return costs;
    if (double(rows.size()) * double(columns.size()) <= kExactWork) {
        for (std::size_t j = 0; j < columns.size(); ++j) {
            double least = std::numeric_limits<double>::infinity();
            for (const OkLab& row : rows)
                least = std::min(least, SquaredColourDistance(row, columns[j]));
            costs[j] = std::sqrt(least);
        }
        return costs;
    }
    const NearestFree grid(rows);
    for (std::size_t j = 0; j < columns.size(); ++j)
        if (const int nearest = grid.NearestAnywhere(columns[j]); nearest >= 0)
            costs[j] = ColourDistance(columns[j], rows[std::size_t(nearest)]);
    return costs;
}

} // namespace

PaletteMatch MatchPalettes(std::span<const OkLab> first, std::span<const OkLab> second) {
    // The smaller palette's colours each get a partner in the larger; the
    // larger's colours left over cost their distance to the nearest colour
    // of the smaller one: a colour more that is like one there costs
    // little, one unlike all costs as much as it differs.
    const bool firstSmaller = first.size() <= second.size();
    const std::span<const OkLab> rows = firstSmaller ? first : second;
    const std::span<const OkLab> columns = firstSmaller ? second : first;
    PaletteMatch match;
    if (columns.empty())
        return match;
    std::vector<int> partnerOf(rows.size());
    const std::vector<double> leftOver = leftOverCosts(rows, columns);
    assignRectangular(rows, columns, partnerOf.data());
    std::vector<int> firstPartner(first.size(), -1);
    std::vector<bool> secondTaken(second.size(), false);
    double sum = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int c = partnerOf[r];
        const int i = firstSmaller ? int(r) : c;
        const int j = firstSmaller ? c : int(r);
        firstPartner[std::size_t(i)] = j;
        secondTaken[std::size_t(j)] = true;
    }
    for (std::size_t i = 0; i < first.size(); ++i) {
        const int j = firstPartner[i];
        const double c = j >= 0 ? ColourDistance(first[i], second[std::size_t(j)])
                                : leftOver[i]; // first is the larger
        sum += c;
        match.pairs.push_back({int(i), j, c});
    }
    for (std::size_t j = 0; j < second.size(); ++j)
        if (!secondTaken[j]) {
            sum += leftOver[j];
            match.pairs.push_back({-1, int(j), leftOver[j]});
        }
    match.distance = sum / double(columns.size());
    return match;
}

std::span<const OkLab> WithoutPadding(std::span<const OkLab> colours) {
    const auto same = [](const OkLab& x, const OkLab& y) {
        return x.l == y.l && x.a == y.a && x.b == y.b;
    };
    if (colours.size() < 3)
        return colours;
    std::size_t start = colours.size() - 1; // of the run the last colour ends
    while (start > 0 && same(colours[start - 1], colours.back()))
        --start;
    if (colours.size() - start < 2)
        return colours; // no colour repeated at the end
    const bool before = std::any_of(colours.begin(), colours.begin() + std::ptrdiff_t(start),
                                    [&](const OkLab& c) { return same(c, colours.back()); });
    return colours.first(before ? start : start + 1);
}

double PaletteDistance(std::span<const OkLab> first, std::span<const OkLab> second) {
    // As MatchPalettes' distance, without its list of pairs.
    const std::span<const OkLab> rows = first.size() <= second.size() ? first : second;
    const std::span<const OkLab> columns = first.size() <= second.size() ? second : first;
    if (columns.empty())
        return 0;
    std::array<int, kMost> small;
    std::vector<int> large(rows.size() > small.size() ? rows.size() : 0);
    int* partnerOf = large.empty() ? small.data() : large.data();
    const std::vector<double> leftOver = leftOverCosts(rows, columns);
    assignRectangular(rows, columns, partnerOf);
    double sum = 0;
    if (!leftOver.empty()) { // every column left over, less those matched
        for (const double cost : leftOver)
            sum += cost;
        for (std::size_t r = 0; r < rows.size(); ++r)
            sum -= leftOver[std::size_t(partnerOf[r])];
    }
    for (std::size_t r = 0; r < rows.size(); ++r)
        sum += ColourDistance(rows[r], columns[std::size_t(partnerOf[r])]);
    return std::max(0.0, sum / double(columns.size()));
}

bool AlmostSame(const PaletteMatch& match) {
    // A colour more or fewer is an edit made on purpose, however like the
    // others it is.
    return match.distance <= kAlmostSame &&
           std::all_of(match.pairs.begin(), match.pairs.end(), [](const ColourPair& pair) {
               return pair.first >= 0 && pair.second >= 0 && pair.distance <= kNearColour;
           });
}

namespace {

// What the search for alike palettes keeps of each: its mean colour and
// each of its coordinates sorted.
struct Summary {
    std::size_t index = 0;
    OkLab mean;
    std::array<double, kMost> lightness{};
    std::array<double, kMost> a{};
    std::array<double, kMost> b{};
};

// The mean of the colours' distances is at least the distance of the
// means (the triangle inequality), and at least the mean difference of the
// sorted lightnesses (lightness alone, matched in order, costs least).
bool meansClose(const Summary& x, const Summary& y) {
    return SquaredColourDistance(x.mean, y.mean) <= kAlmostSame * kAlmostSame;
}

// The same holds for each coordinate alone, sorted; and as every colour's
// partner lies within kNearColour, so do the sorted coordinates one by one
// (in one dimension, the sorted order matches with the smallest largest
// difference).
bool sortedClose(const std::array<double, kMost>& x, const std::array<double, kMost>& y,
                 int count) {
    double sum = 0;
    const double most = kAlmostSame * count;
    for (int k = 0; k < count; ++k) {
        const double difference = std::abs(x[std::size_t(k)] - y[std::size_t(k)]);
        sum += difference;
        if (difference > kNearColour || sum > most)
            return false;
    }
    return true;
}

bool coordinatesClose(const Summary& x, const Summary& y, int count) {
    return sortedClose(x.lightness, y.lightness, count) && sortedClose(x.a, y.a, count) &&
           sortedClose(x.b, y.b, count);
}

// Each colour costs at least the distance to its nearest in the other
// palette, and none may be further than kNearColour from all; then the
// exact matching, from the same distances.
bool almostSame(const LabPalette& x, const LabPalette& y) {
    const int n = x.count;
    const Costs cost = costsOf(x.All(), y.All(), n);
    const double most = kAlmostSame * n;
    double rows = 0;
    std::array<double, kMost> columns;
    columns.fill(std::numeric_limits<double>::infinity());
    for (int i = 0; i < n; ++i) {
        double nearest = std::numeric_limits<double>::infinity();
        for (int j = 0; j < n; ++j) {
            const double c = cost[std::size_t(i)][std::size_t(j)];
            nearest = std::min(nearest, c);
            columns[std::size_t(j)] = std::min(columns[std::size_t(j)], c);
        }
        if (nearest > kNearColour)
            return false;
        rows += nearest;
    }
    double columnSum = 0;
    for (int j = 0; j < n; ++j)
        columnSum += columns[std::size_t(j)];
    if (std::max(rows, columnSum) > most)
        return false;
    const std::array<int, kMost> columnOf =
        assign([&cost](int row,
                       int column) { return cost[std::size_t(row - 1)][std::size_t(column - 1)]; },
               n);
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const double c = cost[std::size_t(i)][std::size_t(columnOf[std::size_t(i)])];
        if (c > kNearColour)
            return false;
        sum += c;
    }
    return sum <= most;
}

// Whether the colour has a partner within kNearColour among the others.
bool hasNearPartner(const OkLab& colour, const LabPalette& others) {
    for (int j = 0; j < others.count; ++j)
        if (SquaredColourDistance(colour, others.colours[std::size_t(j)]) <=
            kNearColour * kNearColour)
            return true;
    return false;
}

// A palette that is almost the same as none of its neighbours mostly fails
// by one colour of its own, again and again: that colour (its witness) is
// looked at first, each palette's against the other.
bool witnessesPass(const LabPalette& x, int xWitness, const LabPalette& y, int yWitness) {
    return hasNearPartner(x.colours[std::size_t(xWitness)], y) &&
           hasNearPartner(y.colours[std::size_t(yWitness)], x);
}

// The colour of x without a near partner in y; -1 when each has one.
int colourWithoutPartner(const LabPalette& x, const LabPalette& y) {
    for (int i = 0; i < x.count; ++i)
        if (!hasNearPartner(x.colours[std::size_t(i)], y))
            return i;
    return -1;
}

} // namespace

namespace {

// FNV-1a over the colours' bytes: equal lists, equal hashes.
std::uint64_t hashOf(std::span<const OkLab> colours) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const OkLab& colour : colours)
        for (const double value : {colour.l, colour.a, colour.b}) {
            std::uint64_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            for (int shift = 0; shift < 64; shift += 8) {
                hash ^= (bits >> shift) & 0xFF;
                hash *= 1099511628211ull;
            }
        }
    return hash;
}

bool sameColours(std::span<const OkLab> x, std::span<const OkLab> y) {
    return x.size() == y.size() &&
           std::equal(x.begin(), x.end(), y.begin(), [](const OkLab& p, const OkLab& q) {
               return p.l == q.l && p.a == q.a && p.b == q.b;
           });
}

} // namespace

std::vector<std::vector<std::size_t>> AlmostSameGroups(std::span<const LabPalette> palettes,
                                                       std::atomic<int>* percent) {
    // Progress: each palette looked at among its count, then each long one.
    std::size_t done = 0;
    const std::size_t steps = std::max<std::size_t>(1, 2 * palettes.size());
    const auto step = [&](std::size_t by) {
        done += by;
        if (percent)
            percent->store(int(std::min<std::size_t>(100, done * 100 / steps)),
                           std::memory_order_relaxed);
    };
    // Palettes of different counts are never almost the same: each count
    // on its own, ordered by mean lightness, so that only a window of
    // close means is looked at.
    std::array<std::vector<Summary>, kMost + 1> byCount;
    for (std::size_t i = 0; i < palettes.size(); ++i) {
        const LabPalette& palette = palettes[i];
        const int count = std::clamp(palette.count, 0, kMost);
        if (count == 0)
            continue;
        Summary summary;
        summary.index = i;
        for (int k = 0; k < count; ++k) {
            const OkLab& c = palette.colours[std::size_t(k)];
            summary.mean.l += c.l / count;
            summary.mean.a += c.a / count;
            summary.mean.b += c.b / count;
            summary.lightness[std::size_t(k)] = c.l;
            summary.a[std::size_t(k)] = c.a;
            summary.b[std::size_t(k)] = c.b;
        }
        std::sort(summary.lightness.begin(), summary.lightness.begin() + count);
        std::sort(summary.a.begin(), summary.a.begin() + count);
        std::sort(summary.b.begin(), summary.b.begin() + count);
        byCount[std::size_t(count)].push_back(summary);
    }
    std::vector<int> witness(palettes.size(), 0);
    const auto partnersNear = [&](std::size_t xi, std::size_t yi) {
        if (!witnessesPass(palettes[xi], witness[xi], palettes[yi], witness[yi]))
            return false;
        // A new witness where there is one; none: the matching decides.
        if (const int lone = colourWithoutPartner(palettes[xi], palettes[yi]); lone >= 0) {
            witness[xi] = lone;
            return false;
        }
        if (const int lone = colourWithoutPartner(palettes[yi], palettes[xi]); lone >= 0) {
            witness[yi] = lone;
            return false;
        }
        return true;
    };
    // Every pair that is almost the same, each palette's partners with
    // their distance.
    std::vector<std::vector<std::pair<std::size_t, double>>> near(palettes.size());
    for (int count = 1; count <= kMost; ++count) {
        std::vector<Summary>& group = byCount[std::size_t(count)];
        std::sort(group.begin(), group.end(),
                  [](const Summary& x, const Summary& y) { return x.mean.l < y.mean.l; });
        for (std::size_t i = 0; i < group.size(); ++i, step(1))
            for (std::size_t j = i + 1;
                 j < group.size() && group[j].mean.l - group[i].mean.l <= kAlmostSame; ++j) {
                const Summary& x = group[i];
                const Summary& y = group[j];
                if (!meansClose(x, y) || !coordinatesClose(x, y, count) ||
                    !partnersNear(x.index, y.index) ||
                    !almostSame(palettes[x.index], palettes[y.index]))
                    continue;
                const double distance =
                    PaletteDistance(palettes[x.index].All(), palettes[y.index].All());
                near[x.index].emplace_back(y.index, distance);
                near[y.index].emplace_back(x.index, distance);
            }
    }
    // Palettes of more than 16 colours: those of one count, pair by pair
    // within the window of close means (a folder holds few of them).
    std::vector<std::pair<OkLab, std::size_t>> large;
    std::vector<std::uint64_t> hash(palettes.size(), 0);
    step(palettes.size() - done); // the short ones are done
    std::size_t longOnes = 0;
    for (const LabPalette& palette : palettes)
        longOnes += !palette.many.empty();
    const std::size_t longStart = done;
    for (std::size_t i = 0; i < palettes.size(); ++i)
        if (!palettes[i].many.empty()) {
            hash[i] = hashOf(palettes[i].many);
            OkLab mean;
            for (const OkLab& c : palettes[i].many) {
                mean.l += c.l;
                mean.a += c.a;
                mean.b += c.b;
            }
            const double count = double(palettes[i].many.size());
            large.push_back({{mean.l / count, mean.a / count, mean.b / count}, i});
        }
    std::sort(large.begin(), large.end(),
              [](const auto& x, const auto& y) { return x.first.l < y.first.l; });
    for (std::size_t i = 0; i < large.size(); ++i) {
        done = longStart + (i * palettes.size()) / std::max<std::size_t>(1, longOnes);
        step(0);
        for (std::size_t j = i + 1;
             j < large.size() && large[j].first.l - large[i].first.l <= kAlmostSame; ++j) {
            const LabPalette& x = palettes[large[i].second];
            const LabPalette& y = palettes[large[j].second];
            if (x.many.size() != y.many.size() ||
                SquaredColourDistance(large[i].first, large[j].first) > kAlmostSame * kAlmostSame)
                continue;
            if (hash[large[i].second] == hash[large[j].second] && sameColours(x.many, y.many)) {
                near[large[i].second].emplace_back(large[j].second, 0.0);
                near[large[j].second].emplace_back(large[i].second, 0.0);
                continue;
            }
            const double count = double(x.many.size());
            double distance = 0;
            if (count * count * count <= kExactWork) {
                const PaletteMatch match = MatchPalettes(x.All(), y.All());
                if (!AlmostSame(match))
                    continue;
                distance = match.distance;
            } else {
                if (!nearBothWays(x.All(), y.All()))
                    continue;
                distance = PaletteDistance(x.All(), y.All());
            }
            near[large[i].second].emplace_back(large[j].second, distance);
            near[large[j].second].emplace_back(large[i].second, distance);
        }
    }
    done = steps;
    step(0);
    // No chains: in index order, a palette almost the same as another but
    // as no group's first before it starts a group of its own; every other
    // palette joins the group whose first is nearest (the earlier on a tie),
    // so that each member is almost the same as its group's first, not only
    // as another member. A first whose partners all joined nearer groups
    // stays alone.
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::vector<bool> first(palettes.size(), false);
    std::vector<std::size_t> groupOf(palettes.size(), kNone);
    for (std::size_t i = 0; i < palettes.size(); ++i) {
        std::size_t nearest = kNone;
        double least = std::numeric_limits<double>::infinity();
        for (const auto& [other, distance] : near[i])
            if (other < i && first[other] &&
                (distance < least || (distance == least && other < nearest))) {
                nearest = other;
                least = distance;
            }
        if (nearest == kNone && !near[i].empty()) {
            first[i] = true;
            groupOf[i] = i;
        } else {
            groupOf[i] = nearest;
        }
    }
    std::vector<std::vector<std::size_t>> members(palettes.size());
    for (std::size_t i = 0; i < palettes.size(); ++i)
        if (groupOf[i] != kNone)
            members[groupOf[i]].push_back(i);
    std::vector<std::vector<std::size_t>> groups;
    for (std::vector<std::size_t>& group : members)
        if (group.size() >= 2)
            groups.push_back(std::move(group));
    std::sort(groups.begin(), groups.end(),
              [](const auto& x, const auto& y) { return x.front() < y.front(); });
    return groups;
}
