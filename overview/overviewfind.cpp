/*
 * Turns the search field's text into a query, and picks and orders the rows that answer it.
 * Arrange is the way in: duplicate groups, when given, are laid out as they stand; otherwise the
 * rows are filtered and sorted first, then narrowed to the editor's palettes and the favourites,
 * or the favourites moved to the front. The results point into the rows handed in and hold only
 * while those rows live. The sorts are stable, so rows with equal keys stay in the order the step
 * before left them.
 */
#include "overview/overviewfind.h"

#include <algorithm>
#include <array>
#include <bit>
#include <thread>

OverviewQuery OverviewQuery::Parse(const QString& text) {
    OverviewQuery query;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return query;
    // Tested on the trimmed text, so blanks before the "#" do not turn a colour into a name.
    if (trimmed.startsWith(QLatin1Char('#'))) {
        query.colour = ParseColourQuery(trimmed);
        // Kind::Colour goes only with a colour that was parsed; arrange relies on this when it
        // dereferences query.colour.
        query.kind = query.colour ? Kind::Colour : Kind::NoColour;
        return query;
    }
    query.kind = Kind::Name;
    query.name = FoldForSearch(trimmed);
    return query;
}

namespace {

bool nameMatches(const OverviewRow& row, const QString& folded) {
    // Both spellings of the query against both of the name.
    const qsizetype split = folded.indexOf(QLatin1Char('\n'));
    // No line break: the query has one spelling, and one look is enough.
    if (split < 0)
        return row.Folded().contains(folded);
    // Each half is looked for alone. With the line break left in, the name would have to hold both
    // spellings one after the other.
    return row.Folded().contains(QStringView(folded).left(split)) ||
           row.Folded().contains(QStringView(folded).mid(split + 1));
}

// The slot nearest to the colour within the search's reach; the later slot
// of two equally near, except that the colour itself, opaque, goes before
// any other (a translucent entry of the same value included).
ShownRow nearest(const OverviewRow& row, const OkLab& wanted, QRgb colour, double& distance) {
    // A match of 0 means no slot within reach, and arrange drops such a row.
    ShownRow found{&row, 0, false};
    // Starting at the reach lets one comparison keep both the limit and the smallest distance so
    // far.
    double best = kNearColour;
    bool opaqueExact = false;
    const QRgb opaque = qRgb(qRed(colour), qGreen(colour), qBlue(colour));
    for (std::size_t i = 0; i < row.lab.size(); ++i) {
        const QRgb swatch = row.swatches[i].colour;
        const bool itself = swatch == opaque;
        // Once the opaque colour is found, only another slot with the same opaque colour may
        // replace it.
        if (opaqueExact && !itself)
            continue;
        // The "<=" lets the later of two equally near slots win. The second condition takes the
        // opaque colour itself whatever distance was found before it.
        if (const double d = ColourDistance(wanted, row.lab[i]);
            d <= best || (itself && !opaqueExact)) {
            best = d;
            found.match = row.swatches[i].slot;
            // Alpha is left out here: for a search for #FF0000 an entry 0x80FF0000 is exact too,
            // though it does not count as the colour itself above.
            found.exact = opaque == (swatch | 0xFF000000u);
            opaqueExact = itself;
        }
    }
    distance = best;
    return found;
}

// A number to sort by, smaller first; rows without one last.
std::optional<double> sortValue(const OverviewRow& row, const OverviewOrder& order) {
    if (row.state != OverviewRow::State::Read)
        return std::nullopt;
    const OverviewSort sort = order.sort;
    const bool pairs = row.Count() >= 2;
    switch (sort) {
    case OverviewSort::Changed:
        // The sort runs upwards, so values that should come first when large are negated, here and
        // for the counts and shares below: 16 colours give -16 and go before 4 colours with -4.
        return -static_cast<double>(row.key.changed); // newest first
    case OverviewSort::Lightness:
        return row.Count() > 0 ? std::optional<double>(row.lightness) : std::nullopt;
    case OverviewSort::Hue:
        return row.hue >= 0 ? std::optional<double>(row.hue) : std::nullopt; // greys last
    case OverviewSort::Count:
        return -row.Count(); // most colours first
    case OverviewSort::Distinguishable:
        // Without two colours there is no pair to judge, and the row goes to the end instead of
        // getting a made-up value.
        return pairs ? std::optional<double>(row.SmallestSeen(order.vision, order.size))
                     : std::nullopt;
    case OverviewSort::Readable:
        return pairs ? std::optional<double>(-ReadableShare(row)) : std::nullopt;
    case OverviewSort::Alike:
        if (order.like == nullptr)
            return 0; // nothing to compare with: the list's order
        if (row.name == order.like->name)
            return -1; // the palette itself at the top, before its copies
        return row.Alike(*order.like);
    default:
        return 0;
    }
}

} // namespace

// The model asks this when colours arrive: if true, rows may have to move; if false, drawing them
// again is enough.
bool DependsOnReading(const OverviewQuery& query, const OverviewOrder& order) {
    return query.kind == OverviewQuery::Kind::Colour || order.duplicates != nullptr ||
           (order.sort != OverviewSort::List && order.sort != OverviewSort::Name);
}

AlikeCandidates AlikeCandidatesOf(const OverviewRows& rows, bool editorOnly) {
    AlikeCandidates candidates;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const OverviewRow& row = rows.at(i);
        if (row.state == OverviewRow::State::Read && row.Count() > 0 &&
            !(editorOnly && row.foreign)) {
            // Both lists grow together, so an index into the palettes is also the index of its
            // row. The groups come back as such indexes.
            candidates.rows.push_back(&row);
            candidates.palettes.push_back(row.Lab());
        }
    }
    return candidates;
}

AlikeGroups FindAlikeGroups(const OverviewRows& rows) {
    const AlikeCandidates candidates = AlikeCandidatesOf(rows);
    AlikeGroups groups;
    for (const std::vector<std::size_t>& group : AlmostSameGroups(candidates.palettes)) {
        groups.emplace_back();
        for (const std::size_t member : group)
            groups.back().push_back(candidates.rows[member]);
    }
    return groups;
}

namespace {

// The rows' distances to the palette compared with, worked out on every
// core at once: a matching each, 10,000 of them take a core some 50 ms.
void workOutLikeness(const std::vector<ShownRow>& shown, const AlikeReference& like) {
    // Rows already worked out for this generation of the reference are passed over, so a second
    // sort against the same palette costs little.
    std::vector<const OverviewRow*> wanted;
    for (const ShownRow& s : shown)
        if (s.row->state == OverviewRow::State::Read && s.row->alikeTo != like.generation)
            wanted.push_back(s.row);
    // hardware_concurrency may return 0 when the number is not known; the clamp makes that 1.
    const std::size_t cores = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    // Below 512 rows the calling thread does everything itself and no threads are started.
    const std::size_t helpers = wanted.size() < 512 ? 0 : cores - 1;
    const auto part = [&](std::size_t index) {
        // A part ends where the next begins, so no row is left out or done twice: 1001 rows in
        // four parts give 0 to 250, 250 to 500, 500 to 750 and 750 to 1001.
        const std::size_t begin = wanted.size() * index / (helpers + 1);
        const std::size_t end = wanted.size() * (index + 1) / (helpers + 1);
        for (std::size_t i = begin; i < end; ++i)
            wanted[i]->Alike(like); // each row kept by one thread alone
    };
    // Declared after the rows and the lambda that the threads use, so it is destroyed before them.
    // Destroying a jthread joins it, which means all distances are there when the function
    // returns.
    std::vector<std::jthread> threads;
    for (std::size_t index = 1; index <= helpers; ++index)
        threads.emplace_back(part, index);
    part(0);
}

std::vector<ShownRow> arrangeDuplicates(const AlikeGroups& groups) {
    std::vector<ShownRow> shown;
    // Groups are numbered from 1, because 0 in a shown row stands for no group.
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (const OverviewRow* row : groups[g])
            shown.push_back({row, 0, false, int(g + 1)});
    return shown;
}

std::vector<ShownRow> arrange(const OverviewRows& rows, const OverviewQuery& query,
                              const OverviewOrder& order) {
    const OverviewSort sort = order.sort;
    std::vector<ShownRow> shown;
    switch (query.kind) {
    case OverviewQuery::Kind::NoColour:
        return shown;
    case OverviewQuery::Kind::Colour: {
        const OkLab wanted = ToOkLab(*query.colour);
        std::vector<std::pair<double, ShownRow>> found;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!rows.at(i).Listed())
                continue;
            double distance = 0;
            if (const ShownRow hit = nearest(rows.at(i), wanted, *query.colour, distance);
                hit.match > 0)
                found.emplace_back(distance, hit);
        }
        // Equally near rows stay in the order of the collection's rows.
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        shown.reserve(found.size());
        for (const auto& [distance, hit] : found)
            shown.push_back(hit);
        // Returns before any sort: nearness is the order of a colour search, whatever sort is
        // chosen.
        return shown;
    }
    case OverviewQuery::Kind::Name:
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows.at(i).Listed() && nameMatches(rows.at(i), query.name))
                shown.push_back({&rows.at(i)});
        break;
    case OverviewQuery::Kind::All:
        shown.reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows.at(i).Listed())
                shown.push_back({&rows.at(i)});
        break;
    }
    // The list's order: the editor's palettes as the main list has them,
    // then the other formats' files by name; of each, the main folder's
    // before those of the rest of the collection.
    if (sort == OverviewSort::List) {
        // Four groups in one pass: a folder of 100,000 is ordered at each change.
        const auto rank = [](const ShownRow& s) {
            // Gives 0 for the editor's palettes of the main folder, 1 for those with a path, 2 and
            // 3 for the other formats likewise.
            return (s.row->foreign ? 2 : 0) + (IsPathName(s.row->name) ? 1 : 0);
        };
        // One place more than there are groups: each group is counted one place further on, so
        // that the sums below give where it starts.
        std::array<std::size_t, 5> start{};
        for (const ShownRow& s : shown)
            ++start[std::size_t(rank(s)) + 1];
        // With 5, 3, 2 and 1 rows in the groups, the array goes from 0, 5, 3, 2, 1 to 0, 5, 8, 10,
        // 11: the second group starts at 5, the third at 8.
        for (std::size_t group = 1; group < start.size(); ++group)
            start[group] += start[group - 1];
        // start[1] is now the size of the first group. If that is all rows, they are in order
        // already and nothing is copied.
        if (start[1] != shown.size()) {
            std::vector<ShownRow> grouped(shown.size());
            // Each row takes its group's next free place, so rows of one group keep their order.
            for (const ShownRow& s : shown)
                grouped[start[std::size_t(rank(s))]++] = s;
            shown = std::move(grouped);
        }
    }
    if (sort == OverviewSort::Name) {
        std::stable_sort(shown.begin(), shown.end(), [](const ShownRow& x, const ShownRow& y) {
            return x.row->SortKey() < y.row->SortKey();
        });
    } else if (sort != OverviewSort::List) {
        // Done before the keys are taken, so that sortValue need not work out each distance on
        // this one thread.
        if (sort == OverviewSort::Alike && order.like)
            workOutLikeness(shown, *order.like);
        // Each key is worked out once per row, not again at every comparison.
        std::vector<std::pair<std::optional<double>, ShownRow>> keyed;
        keyed.reserve(shown.size());
        for (const ShownRow& s : shown)
            keyed.emplace_back(sortValue(*s.row, order), s);
        // A row with a value goes before one without. Two rows without a value count as equal,
        // which keeps the comparison a valid order and leaves them as they were.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) {
            if (x.first.has_value() != y.first.has_value())
                return x.first.has_value();
            return x.first.has_value() && *x.first < *y.first;
        });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            shown[i] = keyed[i].second;
    }
    return shown;
}

} // namespace

std::vector<ShownRow> Arrange(const OverviewRows& rows, const OverviewQuery& query,
                              const OverviewOrder& order) {
    // Returns before the favourites are looked at: neither favourites option drops or moves a row
    // among duplicates.
    if (order.duplicates)
        return arrangeDuplicates(*order.duplicates); // found among the rows the filter lets in
    std::vector<ShownRow> shown = arrange(rows, query, order);
    if (order.editorOnly)
        std::erase_if(shown, [](const ShownRow& s) { return s.row->foreign; });
    // With only favourites left, moving them to the front would change nothing, hence the else.
    if (order.favouritesOnly)
        std::erase_if(shown, [](const ShownRow& s) { return !s.row->favourite; });
    else if (order.favouritesFirst)
        std::stable_partition(shown.begin(), shown.end(),
                              [](const ShownRow& s) { return s.row->favourite; });
    return shown;
}
