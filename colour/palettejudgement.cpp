#include "colour/palettejudgement.h"

#include "colour/ciede2000.h"
#include "colour/colourdistance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// A palette's swatches in CIELAB, as seen under the vision (its matrix
// worked out once).
struct Seen {
    std::vector<CieLab> lab;
    std::size_t count = 0;
};

Seen seen(std::span<const Swatch> swatches, const Vision& vision) {
    Seen result;
    result.count = swatches.size();
    result.lab.resize(result.count);
    const Matrix3 matrix = SimulationMatrix(vision);
    for (std::size_t i = 0; i < result.count; ++i)
        result.lab[i] = ToCieLab(Simulate(LinearOf(swatches[i].colour), matrix));
    return result;
}

constexpr std::array<Vision, 5> kFullForms{{{Deficiency::None, 1},
                                            {Deficiency::Protan, 1},
                                            {Deficiency::Deutan, 1},
                                            {Deficiency::Tritan, 1},
                                            {Deficiency::Achromat, 1}}};

bool inGamut(const LinearRgb& light) {
    constexpr double kSlack = 1e-9;
    return light.r >= -kSlack && light.r <= 1 + kSlack && light.g >= -kSlack &&
           light.g <= 1 + kSlack && light.b >= -kSlack && light.b <= 1 + kSlack;
}

// The colour of that lightness and hue with the most chroma up to the
// given one that sRGB can show.
QRgb atLightness(double lightness, double a, double b) {
    if (inGamut(LinearOfOkLab({lightness, a, b})))
        return RgbOf(LinearOfOkLab({lightness, a, b}));
    double inside = 0;
    double outside = 1;
    for (int step = 0; step < 24; ++step) {
        const double middle = (inside + outside) / 2;
        (inGamut(LinearOfOkLab({lightness, a * middle, b * middle})) ? inside : outside) = middle;
    }
    return RgbOf(LinearOfOkLab({lightness, a * inside, b * inside}));
}

// Apartness with CIEDE2000 already worked out.
double apartness(const CieLab& x, const CieLab& y, double ciede2000, MarkSize size) {
    return size == MarkSize::Areas ? ciede2000 / kConfusable : Apartness(x, y, size);
}

} // namespace

bool PairVerdict::Distinguishable() const {
    return seenApart >= 1;
}

bool PairVerdict::LostUnderVision() const {
    return apart >= 1 && seenApart < 1;
}

std::vector<PairVerdict> JudgePairs(std::span<const Swatch> swatches, const Vision& vision,
                                    MarkSize size) {
    const Seen normal = seen(swatches, Vision{});
    const Seen simulated = seen(swatches, vision);
    std::vector<PairVerdict> pairs;
    for (std::size_t i = 0; i < normal.count; ++i)
        for (std::size_t j = i + 1; j < normal.count; ++j) {
            PairVerdict pair;
            pair.first = swatches[i].slot;
            pair.second = swatches[j].slot;
            pair.ratio = ContrastRatio(swatches[i].colour, swatches[j].colour);
            pair.level = LevelOf(pair.ratio);
            pair.distance = Ciede2000(normal.lab[i], normal.lab[j]);
            pair.seenDistance = Ciede2000(simulated.lab[i], simulated.lab[j]);
            pair.apart = apartness(normal.lab[i], normal.lab[j], pair.distance, size);
            pair.seenApart = apartness(simulated.lab[i], simulated.lab[j], pair.seenDistance, size);
            pairs.push_back(pair);
        }
    return pairs;
}

std::vector<PairVerdict> PairsToFix(std::span<const Swatch> swatches, const Vision& vision,
                                    MarkSize size) {
    // Pair by pair as JudgePairs, but a pair whose lightness alone tells it
    // apart under the vision is passed over before the formula.
    const double apartByLightness = LightnessPerStep(size);
    const Seen simulated = seen(swatches, vision);
    std::optional<Seen> normal;
    std::vector<PairVerdict> pairs;
    for (std::size_t i = 0; i < simulated.count; ++i)
        for (std::size_t j = i + 1; j < simulated.count; ++j) {
            if (std::abs(simulated.lab[i].l - simulated.lab[j].l) >= apartByLightness)
                continue;
            const double seenApart = Apartness(simulated.lab[i], simulated.lab[j], size);
            if (seenApart >= 1)
                continue;
            if (!normal)
                normal = seen(swatches, Vision{});
            PairVerdict pair;
            pair.first = swatches[i].slot;
            pair.second = swatches[j].slot;
            pair.ratio = ContrastRatio(swatches[i].colour, swatches[j].colour);
            pair.level = LevelOf(pair.ratio);
            pair.distance = Ciede2000(normal->lab[i], normal->lab[j]);
            pair.seenDistance = Ciede2000(simulated.lab[i], simulated.lab[j]);
            pair.apart = apartness(normal->lab[i], normal->lab[j], pair.distance, size);
            pair.seenApart = seenApart;
            pairs.push_back(pair);
        }
    std::stable_sort(pairs.begin(), pairs.end(), [](const PairVerdict& x, const PairVerdict& y) {
        return x.seenApart < y.seenApart;
    });
    return pairs;
}

std::span<const Vision> FullForms() {
    return kFullForms;
}

namespace {

std::vector<Remedy> changesOf(const std::vector<Remedy>& changes,
                              const std::vector<std::pair<int, int>>& among, int first,
                              int second) {
    std::vector<Remedy> words;
    if (std::find(among.begin(), among.end(),
                  std::pair(std::min(first, second), std::max(first, second))) == among.end())
        return words;
    for (const Remedy& change : changes)
        if (change.slot == first || change.slot == second)
            words.push_back(change);
    return words;
}

} // namespace

bool RemedyPlan::Tried(int first, int second) const {
    return std::find(untried.begin(), untried.end(),
                     std::pair(std::min(first, second), std::max(first, second))) == untried.end();
}

std::vector<Remedy> RemedyPlan::For(int first, int second) const {
    return changesOf(changes, resolved, first, second);
}

std::vector<Remedy> RemedyPlan::AsChosenFor(int first, int second) const {
    std::vector<Remedy> words = changesOf(changes, resolved, first, second);
    return words.empty() ? changesOf(changes, resolvedAsChosen, first, second) : words;
}

namespace {

// The plan's working state: each colour as each vision sees it, and which
// pairs each vision tells apart at the size judged for.
class Planner {
public:
    Planner(std::span<const Swatch> swatches, const Vision& chosen, MarkSize size)
        : m_swatches(swatches), m_count(swatches.size()), m_size(size),
          m_apartByLightness(LightnessPerStep(size)) {
        for (const Vision& form : kFullForms)
            m_visions.push_back(form);
        const auto at = std::find(m_visions.begin(), m_visions.end(), chosen);
        const std::size_t chosenAt = std::size_t(at - m_visions.begin());
        if (at == m_visions.end())
            m_visions.push_back(chosen);
        for (std::size_t v = 0; v < m_visions.size(); ++v)
            m_all.push_back(v);
        m_asChosen = {0};
        if (chosenAt != 0)
            m_asChosen.push_back(chosenAt);
        for (const Vision& vision : m_visions)
            m_matrices.push_back(SimulationMatrix(vision));
        m_colours.resize(m_count);
        m_lab.resize(m_visions.size() * m_count);
        for (std::size_t i = 0; i < m_count; ++i)
            set(i, swatches[i].colour);
        m_apart.assign(m_visions.size() * m_count * m_count, 0);
        for (std::size_t i = 0; i < m_count; ++i)
            judge(i);
        m_candidates.resize(m_count);
    }

    // The confused pairs, worst (the least apart under any vision) first.
    std::vector<std::pair<std::size_t, std::size_t>> Confused() const {
        std::vector<std::pair<double, std::pair<std::size_t, std::size_t>>> pairs;
        for (std::size_t i = 0; i < m_count; ++i)
            for (std::size_t j = i + 1; j < m_count; ++j)
                if (!ApartUnderAll(i, j)) {
                    double least = std::numeric_limits<double>::infinity();
                    for (std::size_t v = 0; v < m_visions.size(); ++v)
                        least = std::min(least, Apartness(lab(v, i), lab(v, j), m_size));
                    pairs.push_back({least, {i, j}});
                }
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        std::vector<std::pair<std::size_t, std::size_t>> order;
        for (const auto& pair : pairs)
            order.push_back(pair.second);
        return order;
    }

    bool ApartUnderAll(std::size_t i, std::size_t j) const { return apartUnder(m_all, i, j); }
    bool ApartAsChosen(std::size_t i, std::size_t j) const { return apartUnder(m_asChosen, i, j); }

    // Changes one of the pair's colours so that the pair is told apart under
    // every vision and no pair told apart now is confused; failing that, in
    // a long palette, the same under normal vision and the chosen one. The
    // least move first.
    // False when no such colour exists.
    bool Mend(std::size_t i, std::size_t j) {
        return mendUnder(m_all, i, j) || (m_count > kMostPlannedForEveryForm &&
                                          !ApartAsChosen(i, j) && mendUnder(m_asChosen, i, j));
    }

    QRgb Colour(std::size_t i) const { return m_colours[i]; }

private:
    static constexpr std::size_t kSteps = 15; // of 0.02: up to 0.3
    static constexpr double kStep = 0.02;

    struct Candidate {
        QRgb colour = 0;
        std::vector<CieLab> seen; // under each vision
        // The colour and vision that last kept it out: looked at first
        // next time, as it mostly keeps it out again.
        mutable std::size_t blocker = 0;
        mutable std::size_t blockedUnder = 0;
        mutable bool blocked = false;
    };

    bool confused(const CieLab& x, const CieLab& y) const {
        return std::abs(x.l - y.l) < m_apartByLightness && !ToldApart(x, y, m_size);
    }
    const CieLab& lab(std::size_t v, std::size_t i) const { return m_lab[v * m_count + i]; }
    bool apart(std::size_t v, std::size_t i, std::size_t j) const {
        return m_apart[(v * m_count + i) * m_count + j] != 0;
    }
    bool apartUnder(const std::vector<std::size_t>& visions, std::size_t i, std::size_t j) const {
        for (const std::size_t v : visions)
            if (!apart(v, i, j))
                return false;
        return true;
    }
    CieLab seenAs(QRgb colour, std::size_t v) const {
        return ToCieLab(Simulate(LinearOf(colour), m_matrices[v]));
    }
    void set(std::size_t i, QRgb colour) {
        m_colours[i] = colour;
        for (std::size_t v = 0; v < m_visions.size(); ++v)
            m_lab[v * m_count + i] = seenAs(colour, v);
    }
    void judge(std::size_t i) {
        for (std::size_t v = 0; v < m_visions.size(); ++v)
            for (std::size_t m = 0; m < m_count; ++m) {
                const char told = m != i && !confused(lab(v, i), lab(v, m));
                m_apart[(v * m_count + i) * m_count + m] = told;
                m_apart[(v * m_count + m) * m_count + i] = told;
            }
    }

    bool mendUnder(const std::vector<std::size_t>& visions, std::size_t i, std::size_t j) {
        for (std::size_t step = 0; step < kSteps; ++step)
            for (const auto& [k, partner] : {std::pair(i, j), std::pair(j, i)})
                for (const Candidate& candidate : candidatesOf(k, step))
                    if (candidate.colour != m_colours[k] &&
                        resolves(visions, k, partner, candidate)) {
                        set(k, candidate.colour);
                        judge(k);
                        return true;
                    }
        return false;
    }

    // The colours one step up and down from the file's colour, made once.
    const std::vector<Candidate>& candidatesOf(std::size_t k, std::size_t step) {
        std::vector<std::vector<Candidate>>& all = m_candidates[k];
        if (all.empty()) {
            all.resize(kSteps);
            const QRgb original = m_swatches[k].colour;
            const OkLab base = ToOkLab(original);
            for (std::size_t s = 0; s < kSteps; ++s)
                for (const double sign : {1.0, -1.0}) {
                    const double lightness = base.l + sign * kStep * double(s + 1);
                    if (lightness < 0 || lightness > 1)
                        continue;
                    Candidate candidate;
                    candidate.colour = atLightness(lightness, base.a, base.b);
                    if ((candidate.colour & 0xFFFFFF) == (original & 0xFFFFFF))
                        continue;
                    for (std::size_t v = 0; v < m_visions.size(); ++v)
                        candidate.seen.push_back(seenAs(candidate.colour, v));
                    all[s].push_back(std::move(candidate));
                }
        }
        return all[step];
    }

    bool resolves(const std::vector<std::size_t>& visions, std::size_t k, std::size_t partner,
                  const Candidate& candidate) const {
        for (const std::size_t v : visions)
            if (confused(candidate.seen[v], lab(v, partner)))
                return false;
        const auto breaks = [&](std::size_t v, std::size_t m) {
            return m != k && apart(v, k, m) && confused(candidate.seen[v], lab(v, m));
        };
        if (candidate.blocked &&
            std::find(visions.begin(), visions.end(), candidate.blockedUnder) != visions.end() &&
            breaks(candidate.blockedUnder, candidate.blocker))
            return false;
        for (const std::size_t v : visions)
            for (std::size_t m = 0; m < m_count; ++m)
                if (breaks(v, m)) {
                    candidate.blocked = true;
                    candidate.blocker = m;
                    candidate.blockedUnder = v;
                    return false;
                }
        return true;
    }

    std::span<const Swatch> m_swatches;
    std::size_t m_count;
    MarkSize m_size;
    double m_apartByLightness;
    std::vector<Vision> m_visions;
    std::vector<std::size_t> m_all;      // every vision's place
    std::vector<std::size_t> m_asChosen; // normal vision's and the chosen one's
    std::vector<Matrix3> m_matrices;
    std::vector<QRgb> m_colours;
    std::vector<CieLab> m_lab; // vision by vision
    std::vector<char> m_apart; // vision by vision, a row a colour
    std::vector<std::vector<std::vector<Candidate>>> m_candidates; // colour, step
};

} // namespace

RemedyPlan PlanRemedies(std::span<const Swatch> swatches, const Vision& chosen, MarkSize size,
                        std::chrono::milliseconds budget) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + budget;
    Planner planner(swatches, chosen, size);
    const std::vector<std::pair<std::size_t, std::size_t>> confused = planner.Confused();
    std::vector<char> confusedAsChosen;
    for (const auto& [i, j] : confused)
        confusedAsChosen.push_back(!planner.ApartAsChosen(i, j));
    RemedyPlan plan;
    std::size_t tried = 0;
    for (; tried < confused.size(); ++tried) {
        if (Clock::now() >= end) {
            plan.complete = false;
            break;
        }
        const auto [i, j] = confused[tried];
        if (!planner.ApartUnderAll(i, j))
            planner.Mend(i, j);
    }
    for (std::size_t i = 0; i < swatches.size(); ++i)
        if ((planner.Colour(i) & 0xFFFFFF) != (swatches[i].colour & 0xFFFFFF))
            plan.changes.push_back({swatches[i].slot, planner.Colour(i)});
    for (std::size_t k = 0; k < confused.size(); ++k) {
        const auto [i, j] = confused[k];
        const std::pair pair(std::min(swatches[i].slot, swatches[j].slot),
                             std::max(swatches[i].slot, swatches[j].slot));
        if (planner.ApartUnderAll(i, j))
            plan.resolved.push_back(pair);
        else if (k >= tried)
            plan.untried.push_back(pair);
        else if (swatches.size() > kMostPlannedForEveryForm && confusedAsChosen[k] &&
                 planner.ApartAsChosen(i, j))
            plan.resolvedAsChosen.push_back(pair);
    }
    return plan;
}

namespace {

// The least of a measure over every pair of the first kMostJudged swatches
// as the vision sees them, where the measure is at least the pair's
// lightness difference over `lightnessPerUnit`. In order of lightness,
// neighbours first for a small bound early: most pairs never need the
// whole formula.
template <typename Measure>
double smallest(std::span<const Swatch> swatches, const Vision& vision, double lightnessPerUnit,
                Measure measure) {
    const Seen seenAs = seen(swatches.first(std::min(swatches.size(), kMostJudged)), vision);
    if (seenAs.count < 2)
        return std::numeric_limits<double>::infinity();
    std::vector<std::size_t> order(seenAs.count);
    for (std::size_t i = 0; i < seenAs.count; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t x, std::size_t y) { return seenAs.lab[x].l < seenAs.lab[y].l; });
    const auto at = [&](std::size_t k) -> const CieLab& { return seenAs.lab[order[k]]; };
    double least = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k + 1 < seenAs.count; ++k)
        least = std::min(least, measure(at(k), at(k + 1)));
    for (std::size_t i = 0; i < seenAs.count; ++i)
        for (std::size_t j = i + 2; j < seenAs.count; ++j) {
            if (at(j).l - at(i).l >= lightnessPerUnit * least)
                break;
            least = std::min(least, measure(at(i), at(j)));
        }
    return least;
}

} // namespace

double SmallestSeenDistance(std::span<const Swatch> swatches, const Vision& vision) {
    // CIEDE2000 is at least the lightness difference over the largest
    // lightness weight (S_L, 1.747 at L 0 and 100; the rest is never negative).
    return smallest(swatches, vision, LightnessPerStep(MarkSize::Areas) / kConfusable,
                    [](const CieLab& x, const CieLab& y) { return Ciede2000(x, y); });
}

double SmallestSeenApartness(std::span<const Swatch> swatches, const Vision& vision,
                             MarkSize size) {
    return smallest(swatches, vision, LightnessPerStep(size),
                    [size](const CieLab& x, const CieLab& y) { return Apartness(x, y, size); });
}

int ReadablePairs(std::span<const Swatch> swatches) {
    // The ratio grows with the lighter colour's luminance: in order of
    // luminance, each colour reaches AA with every colour from some lighter
    // one on, found by halving (a palette of thousands of colours counts in
    // a blink, not pair by pair).
    if (swatches.size() <= 16) { // the editor's palettes: pair by pair, on the stack
        std::array<double, 16> small{};
        for (std::size_t i = 0; i < swatches.size(); ++i)
            small[i] = RelativeLuminance(swatches[i].colour);
        int readable = 0;
        for (std::size_t i = 0; i < swatches.size(); ++i)
            for (std::size_t j = i + 1; j < swatches.size(); ++j)
                readable += LevelOf(ContrastOfLuminances(small[i], small[j])) >= ContrastLevel::AA;
        return readable;
    }
    std::vector<double> luminance(swatches.size());
    for (std::size_t i = 0; i < swatches.size(); ++i)
        luminance[i] = RelativeLuminance(swatches[i].colour);
    std::sort(luminance.begin(), luminance.end());
    long long readable = 0;
    for (auto darker = luminance.begin(); darker != luminance.end(); ++darker) {
        const auto first = std::partition_point(darker + 1, luminance.end(), [&](double lighter) {
            return LevelOf(ContrastOfLuminances(*darker, lighter)) < ContrastLevel::AA;
        });
        readable += luminance.end() - first;
    }
    return int(std::min<long long>(readable, std::numeric_limits<int>::max()));
}
