/*
 * Keeps one heap-allocated row per name of a folder, with the colours read and what search, sort
 * and strips derive from them. m_names and m_rows run in parallel: an index found in one serves
 * the other, so a change to one must be made to both. ColoursOfSwatches works out a row's values,
 * and SetPalette, SetOther or SetUnreadable puts them in with the file's key. Folded text, sort
 * key, cell order, likeness and distinguishability are worked out when first asked for and kept
 * until their sources change. Rows taken out go to the caller, so pointers to them hold while the
 * caller keeps them.
 */
#include "overview/overviewrows.h"

#include "colour/palettejudgement.h"
#include "platform/color.h"

#include <QColor>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Letter case and accents off, ß as ss; umlauts as their vowel or, with
// `spellOut`, as vowel and e, as German writes them without the dots.
QString fold(const QString& text, bool spellOut) {
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return text.toLower(); // the common name: nothing to spell out
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text.toCaseFolded()) {
        const char16_t u = c.unicode();
        if (u == u'ß' || u == u'ẞ') {
            out += QStringLiteral("ss");
        } else if (spellOut && (u == u'ä' || u == u'ö' || u == u'ü')) {
            out += QChar(u == u'ä' ? u'a' : u == u'ö' ? u'o' : u'u');
            out += QLatin1Char('e');
        } else if (u < 0x80) {
            out += c;
        } else {
            // Decomposing splits é into e and a combining accent, and the accent is dropped.
            // Without `spellOut` ä goes this way too and becomes a.
            for (const QChar d : QString(c).normalized(QString::NormalizationForm_D))
                if (d.category() != QChar::Mark_NonSpacing)
                    out += d;
        }
    }
    return out.toCaseFolded();
}

} // namespace

// A name with an umlaut carries both spellings: "Möwe" gives "mowe", a line break and "moewe", so
// either way of typing it is found. The break keeps the end of one spelling from running into the
// start of the other.
QString FoldForSearch(const QString& text) {
    const QString plain = fold(text, false);
    const QString spelled = fold(text, true);
    return spelled == plain ? plain : plain + QLatin1Char('\n') + spelled;
}

QString CollationKey(const QString& text) {
    // A run of digits becomes its length (as one character below every
    // letter) and its digits without leading zeros: shorter numbers first,
    // equal lengths by their digits.
    const QString folded = fold(text, false);
    QString key;
    key.reserve(folded.size() + 4);
    for (qsizetype i = 0; i < folded.size();) {
        // isDigit() also accepts digits of other scripts; those are copied like letters, as only
        // ASCII digits are counted as numbers here.
        if (!folded[i].isDigit() || folded[i].unicode() > 0x7F) {
            key += folded[i++];
            continue;
        }
        qsizetype end = i;
        while (end < folded.size() && folded[end].isDigit() && folded[end].unicode() < 0x80)
            ++end;
        qsizetype first = i;
        // Stops before the last digit, so that "000" still leaves "0". "007" and "7" give the same
        // key.
        while (first + 1 < end && folded[first] == QLatin1Char('0'))
            ++first;
        // The length mark runs from U+0002 to U+001F, below the space and every printable
        // character. "9" gets U+0002 and "10" gets U+0003, so 9 sorts before 10. Runs of more than
        // 30 digits share the last mark and compare digit by digit.
        key += QChar(char16_t(1 + std::min<qsizetype>(end - first, 30)));
        key += QStringView(folded).mid(first, end - first);
        i = end;
    }
    return key;
}

// A name that is not valid in the file system's encoding decodes with replacement characters,
// which would make different names look alike. Latin-1 gives each byte its own character instead.
QString ReadableName(const QByteArray& name) {
    const QString text = QFile::decodeName(name);
    return text.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(name) : text;
}

// A null string means not worked out yet; placeRow clears it whenever the shown place may have
// changed. The const call writes to the row, and the reference holds only until the next placeRow.
const QString& OverviewRow::Folded() const {
    if (folded.isNull())
        folded = FoldForSearch(ReadableName(Place()));
    return folded;
}

const QString& OverviewRow::SortKey() const {
    if (sortKey.isNull())
        sortKey = CollationKey(ReadableName(Place()));
    return sortKey;
}

namespace {

// Takes the colours and what they give.
void take(OverviewRow& row, RowColours&& colours) {
    // These caches were derived from the colours being replaced. -1, an empty list and generation
    // 0 each mean "not worked out", so the next question computes them afresh.
    row.smallestSeen = -1;
    row.cells.clear();
    row.cellsFor = ColourOrder::Stored;
    row.alikeTo = 0;
    row.swatches = std::move(colours.swatches);
    row.lab = std::move(colours.lab);
    row.lightness = colours.lightness;
    row.hue = colours.hue;
    row.readablePairs = colours.readablePairs;
}

} // namespace

RowColours ColoursOfSwatches(std::vector<Swatch> swatches) {
    RowColours row;
    row.swatches = std::move(swatches);
    row.lab.resize(row.swatches.size());
    double lightSum = 0;
    // The dominant colour: of the colourful ones, the hue shared by most
    // (twelve sectors of the OKLab hue circle), their mean hue.
    constexpr int kSectors = 12;
    constexpr double kGrey = 0.03; // OKLab chroma below which a colour reads as grey
    std::array<int, kSectors> count{};
    std::array<double, kSectors> sumA{}, sumB{}, chroma{};
    for (std::size_t i = 0; i < row.swatches.size(); ++i) {
        const OkLab l = ToOkLab(row.swatches[i].colour);
        row.lab[i] = l;
        lightSum += l.l;
        const double c = std::hypot(l.a, l.b);
        if (c < kGrey)
            continue;
        double angle = std::atan2(l.b, l.a) * 180 / std::numbers::pi;
        if (angle < 0)
            angle += 360;
        // Each sector spans 30 degrees, so 95 degrees falls in sector 3. A tiny negative angle
        // plus 360 can round to exactly 360, which would be sector 12; the modulo brings it back
        // to 0.
        const auto sector = static_cast<std::size_t>(angle / (360.0 / kSectors)) % kSectors;
        ++count[sector];
        // Each colour counts as a direction of length one, so a vivid colour turns the mean hue no
        // more than a pale one. The chroma is summed apart, for breaking ties.
        sumA[sector] += l.a / c;
        sumB[sector] += l.b / c;
        chroma[sector] += c;
    }
    row.lightness = row.swatches.empty() ? 0 : lightSum / double(row.swatches.size());
    row.readablePairs = ReadablePairs(row.swatches);
    // kSectors stands for "none found". The fullest sector wins, at equal counts the one with more
    // chroma in all, and after that the lower one. With only greys the hue keeps its initial
    // value.
    std::size_t best = kSectors;
    for (std::size_t s = 0; s < kSectors; ++s)
        if (count[s] > 0 && (best == kSectors || count[s] > count[best] ||
                             (count[s] == count[best] && chroma[s] > chroma[best])))
            best = s;
    if (best < kSectors) {
        row.hue = std::atan2(sumB[best], sumA[best]) * 180 / std::numbers::pi;
        if (row.hue < 0)
            row.hue += 360;
    }
    return row;
}

// Numbers the colours from 1 without gaps, which AtSlot relies on when it takes slot n from index
// n - 1. It runs on a reader's thread, so it must work from its argument alone and touch no row.
RowColours ColoursOfOther(const ForeignPalette& palette) {
    std::vector<Swatch> swatches;
    swatches.reserve(palette.colours.size());
    int place = 0;
    for (const ForeignColour& c : palette.colours)
        swatches.push_back({++place, qRgba(c.red, c.green, c.blue, c.alpha)});
    return ColoursOfSwatches(std::move(swatches));
}

// Slots count from 1, so the colour at index 0 becomes slot 1. Unused slots give no swatch, but
// the palette is kept whole, as StripColourAt takes the editor's colours from it.
void OverviewRow::SetPalette(const Palette& read, const FileKey& fileKey) {
    key = fileKey;
    state = State::Read;
    palette = read;
    other.reset();
    reason.clear();
    std::vector<Swatch> inUse;
    for (int slot = 0; slot < PaletteSlots; ++slot)
        if (const PaletteSlot& s = palette[static_cast<std::size_t>(slot)]; s.inUse)
            inUse.push_back({slot + 1, ToQColor(s.colour).rgb()}); // as the grid shows them
    take(*this, ColoursOfSwatches(std::move(inUse)));
}

// The colours must have been worked out from this same palette: here they are only moved in, which
// keeps the work off the window's thread.
void OverviewRow::SetOther(std::shared_ptr<const ForeignPalette> read, RowColours&& readColours,
                           const FileKey& fileKey) {
    key = fileKey;
    state = State::Read;
    palette = {};
    reason.clear();
    other = std::move(read);
    take(*this, std::move(readColours));
}

// Everything the earlier colours gave is reset, so that a file which can no longer be read does
// not go on being sorted or drawn by its old contents.
void OverviewRow::SetUnreadable(const FileKey& fileKey, std::string why) {
    key = fileKey;
    state = State::Unreadable;
    palette = {};
    other.reset();
    reason = std::move(why);
    swatches.clear();
    lab.clear();
    lightness = 0;
    hue = -1;
    readablePairs = 0;
    smallestSeen = -1;
    alikeTo = 0;
    cells.clear();
    cellsFor = ColourOrder::Stored;
}

const Swatch* OverviewRow::AtSlot(int slot) const {
    // The editor's slots lie in order with gaps; another format's colours
    // are numbered without.
    if (foreign)
        return slot >= 1 && slot <= Count() ? &swatches[std::size_t(slot - 1)] : nullptr;
    for (const Swatch& s : swatches)
        if (s.slot == slot)
            return &s;
    return nullptr;
}

std::vector<Swatch> OverviewRow::OpaqueSwatches() const {
    std::vector<Swatch> opaque = swatches;
    for (Swatch& s : opaque)
        s.colour |= 0xFF000000u;
    return opaque;
}

// Empty for the editor's own palettes and for rows without a palette of another format, whether
// not yet read or unreadable.
QString FormatMark(const OverviewRow& row) {
    if (!row.other)
        return {};
    const std::string_view mark = KindMark(row.other->kind);
    return QString::fromUtf8(mark.data(), qsizetype(mark.size()));
}

// A palette too large for the strip gives up the last cell to the count, so that cell's own colour
// is among those counted. One colour more than PaletteSlots therefore gives 2, never 1.
int MoreThanStrip(const OverviewRow& row) {
    return row.Count() > PaletteSlots ? row.Count() - (PaletteSlots - 1) : 0;
}

std::optional<TColor> StripColour(const OverviewRow& row, int slot) {
    return StripColourAt(row, slot, ColourOrder::Stored);
}

const std::vector<int>& OverviewRow::CellsIn(ColourOrder order) const {
    // The cells are indexes into `swatches`, which runs parallel to `lab`. Only the latest order
    // is kept, so asking in turns for two orders works them out each time.
    if (cellsFor != order || cells.empty()) {
        const std::size_t shown = MoreThanStrip(*this) > 0 ? PaletteSlots - 1 : PaletteSlots;
        cells = OrderedPlaces(lab, order, shown);
        cellsFor = order;
    }
    return cells;
}

// Cells count from 1, and 0 means no colour there. In stored order a cell is its slot, gaps
// included: with slots 1, 3 and 7 in use, cell 3 gives 3 and cell 2 gives 0. Any other order fills
// the cells from the front without gaps, and the cell's colour is looked up for its slot.
int CellSlot(const OverviewRow& row, int cell, ColourOrder order) {
    if (cell < 1 || cell > PaletteSlots || (cell == PaletteSlots && MoreThanStrip(row) > 0))
        return 0;
    if (order == ColourOrder::Stored)
        return row.AtSlot(cell) != nullptr ? cell : 0;
    const std::vector<int>& places = row.CellsIn(order);
    return cell <= int(places.size())
               ? row.swatches[std::size_t(places[std::size_t(cell - 1)])].slot
               : 0;
}

// Whether a colour is hidden depends on the order, as another order can bring a late colour into
// the strip. The last cell is left out of the loop because it holds the count.
bool FoundBeyondStrip(const OverviewRow& row, int match, ColourOrder order) {
    if (match <= 0 || MoreThanStrip(row) == 0)
        return false;
    for (int cell = 1; cell < PaletteSlots; ++cell)
        if (CellSlot(row, cell, order) == match)
            return false;
    return true;
}

// The share is of unordered pairs: 4 colours make 6 pairs, and 5 readable ones give 0.83. Fewer
// than two colours have no pair, and 0 avoids dividing by zero.
double ReadableShare(const OverviewRow& row) {
    const double count = row.Count();
    return count < 2 ? 0 : row.readablePairs / (count * (count - 1) / 2);
}

// The editor's slots can lie beyond the number of colours in use, so they are counted against all
// slots: slot 7 may be filled in a palette of three colours.
QString PlaceOfColour(const OverviewRow& row, int slot) {
    return QStringLiteral("Farbe %1 von %2")
        .arg(slot)
        .arg(row.foreign ? row.Count() : int(PaletteSlots));
}

std::optional<TColor> StripColourAt(const OverviewRow& row, int cell, ColourOrder order) {
    const int slot = CellSlot(row, cell, order);
    const Swatch* swatch = slot > 0 ? row.AtSlot(slot) : nullptr;
    if (swatch == nullptr)
        return std::nullopt;
    // The editor's colour is taken as stored, since the swatch holds only the RGB value made from
    // it. For another format fromRgb ignores the alpha, so the strip shows the colour opaque.
    if (!row.foreign)
        return row.palette[std::size_t(slot - 1)].colour;
    return FromQColor(QColor::fromRgb(swatch->colour));
}

LabPalette OverviewRow::Lab() const {
    LabPalette found;
    const std::span<const OkLab> counted = WithoutPadding(lab);
    // Colours that fit go into the fixed array; a larger palette goes whole into `many`, and
    // `count` is then left untouched.
    if (counted.size() > found.colours.size()) {
        found.many.assign(counted.begin(), counted.end());
        return found;
    }
    for (const OkLab& l : counted)
        found.colours[std::size_t(found.count++)] = l;
    return found;
}

double OverviewRow::Alike(const AlikeReference& reference) const {
    // The distance is kept for one reference, told apart by its generation alone: a changed
    // reference needs a new number, or the old distance is returned. Generation 0 is never taken
    // from the cache.
    if (alikeTo != reference.generation || reference.generation == 0) {
        alike = PaletteDistance(Lab().All(), reference.colours.All());
        alikeTo = reference.generation;
    }
    return alike;
}

double OverviewRow::SmallestSeen(const Vision& vision, MarkSize size) const {
    // One result is kept, for the latest vision and mark size; a change of either, or new colours,
    // works it out again.
    if (smallestSeen < 0 || !(seenUnder == vision) || seenAt != size) {
        smallestSeen = SmallestSeenApartness(swatches, vision, size);
        seenUnder = vision;
        seenAt = size;
    }
    return smallestSeen;
}

std::unique_ptr<OverviewRow> OverviewRows::makeRow(QByteArrayView name) {
    auto row = std::make_unique<OverviewRow>();
    row->name = name.toByteArray();
    placeRow(*row);
    // Tickets come from one counter and are not reused, so a name removed and added again gets a
    // new one, and an answer meant for the earlier row can be told apart.
    row->ticket = ++m_nextTicket;
    const std::string_view bytes(row->name.constData(), std::size_t(row->name.size()));
    // Decided by the name's ending before anything is read; how slots are numbered and looked up
    // follows from it.
    row->foreign = MayBeForeignPalette(bytes);
    row->claimed = !row->foreign || EndingClaimsPalette(bytes);
    return row;
}

void OverviewRows::placeRow(OverviewRow& row) const {
    // `place` stays empty when it would only repeat the name. The folded text and sort key below
    // are made from the shown place, so they must be dropped along with it.
    row.place.clear();
    // The main folder's own in a subfolder of the first show that too.
    if (IsPathName(row.name) ||
        (!m_places.roots.empty() && m_places.mainFolder != m_places.roots.front()))
        if (QByteArray place = ShownPlace(row.name, m_places); place != row.name)
            row.place = std::move(place);
    row.text = QFile::decodeName(row.Place());
    row.folded.clear();
    row.sortKey.clear();
}

void OverviewRows::SetPlaces(CollectionPlaces places) {
    if (places == m_places)
        return;
    m_places = std::move(places);
    for (auto& row : m_rows)
        placeRow(*row);
}

// The row stays at its address while others are inserted or removed, because the list moves only
// the owning pointers. Null when the name is not listed.
OverviewRow* OverviewRows::Find(QByteArrayView name) const {
    const std::optional<std::size_t> index = m_names.find(name);
    return index ? m_rows[*index].get() : nullptr;
}

// Device and node alone identify the file, so it is still found after its size or time of change
// has moved on. Unread rows are passed over, having no key from a file yet. Of several names for
// one file the first row is returned.
const OverviewRow* OverviewRows::FindFile(const FileKey& key) const {
    for (const auto& row : m_rows)
        if (row->state != OverviewRow::State::Unread && row->key.device == key.device &&
            row->key.node == key.node)
            return row.get();
    return nullptr;
}

OverviewRows::Removed OverviewRows::Reset(const NameList& names) {
    Removed removed = std::move(m_rows);
    m_rows.clear();
    m_names = names;
    m_rows.reserve(m_names.size());
    for (std::size_t i = 0; i < m_names.size(); ++i)
        m_rows.push_back(makeRow(m_names.at(i)));
    return removed;
}

// With rows a, b and c and the new names b and d, b moves over with all that was read, d is made
// new, and a and c are returned.
OverviewRows::Removed OverviewRows::Replace(const NameList& names) {
    if (names == m_names)
        return {};
    Removed removed;
    // The map points at the owning pointers inside m_rows, so that list must not grow or shrink
    // until the new one is complete. A row moved on leaves a null behind, by which the later loop
    // knows what was removed. Each name may therefore occur only once in `names`.
    QHash<QByteArray, std::unique_ptr<OverviewRow>*> known;
    known.reserve(static_cast<qsizetype>(m_rows.size()));
    for (auto& row : m_rows)
        known.insert(row->name, &row);
    std::vector<std::unique_ptr<OverviewRow>> next;
    next.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QByteArray name = names.at(i).toByteArray();
        if (auto it = known.find(name); it != known.end())
            next.push_back(std::move(**it));
        else
            next.push_back(makeRow(name));
    }
    for (auto& row : m_rows)
        if (row)
            removed.push_back(std::move(row));
    m_rows = std::move(next);
    m_names = names;
    return removed;
}

OverviewRows::Removed OverviewRows::Update(const QList<QByteArray>& removedNames,
                                           const QList<QByteArray>& added) {
    // A few names row by row; more in one pass, as each row moves every row
    // after it.
    constexpr qsizetype kRowByRow = 16;
    // Removed and added names count together: 16 still go row by row, 17 take the single pass
    // through Replace.
    if (removedNames.size() + added.size() > kRowByRow) {
        NameList names = m_names;
        names.update(removedNames, added);
        return Replace(names);
    }
    Removed removed;
    for (const QByteArray& name : removedNames)
        if (const std::optional<std::size_t> index = m_names.find(name)) {
            // The row is moved out before its place is erased, which would otherwise destroy it
            // while views can still ask for it. The name goes at the same index, before the next
            // lookup.
            removed.push_back(std::move(m_rows[*index]));
            m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(*index));
            m_names.removeAt(*index);
        }
    for (const QByteArray& name : added)
        if (!m_names.find(name)) {
            // The sorted position found for the name is also the row's, which keeps both lists in
            // step. A name already listed keeps its row.
            const std::size_t index = m_names.insertSorted(name);
            m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(index), makeRow(name));
        }
    return removed;
}

void OverviewRows::MarkChanged(const QList<QByteArray>& names) {
    for (const QByteArray& name : names)
        if (OverviewRow* row = Find(name)) {
            // The old colours and key stay, so the row can still be shown, and a file whose key
            // proves the same need not be read again. The new ticket makes answers to earlier
            // requests recognisable as outdated.
            row->stale = true;
            row->ticket = ++m_nextTicket;
        }
}

void OverviewRows::MarkAllChanged() {
    for (auto& row : m_rows) {
        row->stale = true;
        row->ticket = ++m_nextTicket;
    }
}
