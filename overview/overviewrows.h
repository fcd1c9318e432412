#pragma once

#include "collection/collectionnames.h"
#include "colour/colourdistance.h"
#include "colour/colourorder.h"
#include "colour/colourvision.h"
#include "colour/marksize.h"
#include "colour/palettejudgement.h"
#include "colour/palettematch.h"
#include "palette/foreignpalette.h"
#include "palette/paletteformat.h"
#include "platform/dirsearch.h"

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What tells that a palette's file stays the same.
struct FileKey {
    std::uint64_t device = 0;
    std::uint64_t node = 0;
    std::int64_t size = -1;   // -1: no regular file that opens
    std::int64_t changed = 0; // modification time, in nanoseconds
    bool operator==(const FileKey&) const = default;
};

// The palette that "Ähnliche zuerst" compares the rows with: the main
// window's, its colours as the grid draws them. Each palette compared with
// has a generation of its own, which the rows' distances are kept for.
struct AlikeReference {
    QByteArray name; // the shown palette's file name; empty for none shown
    LabPalette colours;
    std::uint64_t generation = 0;
};

// A palette's colours as a row keeps them (see OverviewRow), and what the
// sorts by colour compare, worked out from them: for another format's
// palette of hundreds of colours on a reader's thread, not the window's.
struct RowColours {
    std::vector<Swatch> swatches;
    std::vector<OkLab> lab;
    double lightness = 0;
    double hue = -1;
    int readablePairs = 0;
};
RowColours ColoursOfSwatches(std::vector<Swatch> swatches);
RowColours ColoursOfOther(const ForeignPalette& palette);

// One palette of the folder as the overview knows it: its name, the forms
// that search and sort compare, and its colours once read.
struct OverviewRow {
    enum class State { Unread, Read, Unreadable };

    QByteArray name;  // the file system's bytes: its own, or its path (see collectionnames)
    QByteArray place; // where it lies as the row shows it, when that is not its name
    QString text;     // as the row shows it
    const QByteArray& Place() const { return place.isEmpty() ? name : place; }
    // What a search by name looks in (FoldForSearch) and what a sort by
    // name compares (CollationKey), made when first asked for: opening a
    // large folder costs neither.
    const QString& Folded() const;
    const QString& SortKey() const;

    State state = State::Unread;
    bool stale = false;       // read, but its file may have changed since
    std::uint64_t ticket = 0; // the last change noticed: an answer asked before it is old
    FileKey key;
    // A file of another program's format (by its name's ending); and
    // whether its ending alone says "palette": a .txt, .hex or .pal shows
    // only once read as one.
    bool foreign = false;
    bool claimed = true;
    Palette palette{}; // the editor's palette as read
    // A palette of another format as read (its names, groups and alpha),
    // and its format; or why it cannot be read.
    std::shared_ptr<const ForeignPalette> other;
    std::string reason;
    // The colours in use as the strip shows them: the editor's slots in use
    // by their slot numbers (system colours resolved), another format's
    // colours numbered from 1, with their alpha; the same in OKLab.
    std::vector<Swatch> swatches;
    std::vector<OkLab> lab;
    // What the sorts by colour compare, derived when read.
    double lightness = 0;     // mean OKLab lightness of the slots in use
    double hue = -1;          // hue of the dominant colour in degrees; -1: greys only
    int readablePairs = 0;    // pairs of slots in use whose contrast reaches AA (4.5 : 1)
    bool favourite = false;   // marked with a star
    mutable int shownAt = -1; // its row in the overview (the model's), -1 when not shown
    mutable QString folded;
    mutable QString sortKey;
    mutable Vision seenUnder;
    mutable MarkSize seenAt = MarkSize::Areas;
    mutable double smallestSeen = -1;  // -1: not worked out under seenUnder
    mutable std::uint64_t alikeTo = 0; // the generation `alike` was worked out for; 0: none
    mutable double alike = 0;
    // The places of the colours the strip shows, in an order other than
    // the file's, worked out when first drawn so.
    mutable std::vector<int> cells;
    mutable ColourOrder cellsFor = ColourOrder::Stored;
    const std::vector<int>& CellsIn(ColourOrder order) const;

    // How far apart the two least apart slots in use are as that vision
    // sees them, for marks of that size (Apartness), infinite for fewer
    // than two; worked out when first asked for under a vision and size (a
    // sort by it), kept until the next.
    double SmallestSeen(const Vision& vision, MarkSize size) const;
    // Its distance to the palette compared with (as SmallestSeen, kept for
    // that palette's generation).
    double Alike(const AlikeReference& reference) const;
    // Its slots in use in OKLab, as the comparisons take them.
    LabPalette Lab() const;

    int Count() const { return static_cast<int>(swatches.size()); }
    // The colour at that slot of the strip (from 1), or none.
    const Swatch* AtSlot(int slot) const;
    // The colours, opaque, as the check and the comparison judge them.
    std::vector<Swatch> OpaqueSwatches() const;
    // Whether the overview lists it: a file whose ending does not say
    // "palette" only once read as one.
    bool Listed() const { return claimed || state == State::Read; }

    bool WantsReading() const { return state == State::Unread || stale; }
    // Takes a palette as read from a file of that key.
    void SetPalette(const Palette& read, const FileKey& fileKey);
    void SetOther(std::shared_ptr<const ForeignPalette> read, RowColours&& readColours,
                  const FileKey& fileKey);
    void SetUnreadable(const FileKey& fileKey, std::string why = {});
};

// The folder's palettes in the list's order. Each row lives at one address
// for as long as it is listed, so that what refers to it (the shown order, a
// read under way by its ticket) never points into moved memory; rows taken
// away are handed back to the caller, who drops them when nothing can ask.
class OverviewRows {
public:
    using Removed = std::vector<std::unique_ptr<OverviewRow>>;

    std::size_t size() const { return m_rows.size(); }
    OverviewRow& at(std::size_t index) { return *m_rows[index]; }
    const OverviewRow& at(std::size_t index) const { return *m_rows[index]; }
    OverviewRow* Find(QByteArrayView name) const;
    // The read row of that file (device and node), whatever its name now.
    const OverviewRow* FindFile(const FileKey& key) const;

    // The folders of the collection, by which the rows show their places
    // (those listed already anew, where the folders changed).
    void SetPlaces(CollectionPlaces places);

    // Every row new, for another folder.
    Removed Reset(const NameList& names);
    // The folder listed again: rows whose names stay keep what was read.
    Removed Replace(const NameList& names);
    // Some names taken away, some added where the list's sort puts them.
    Removed Update(const QList<QByteArray>& removed, const QList<QByteArray>& added);

    // These files may have changed: read again (compared by key first).
    void MarkChanged(const QList<QByteArray>& names);
    void MarkAllChanged();
    // Whether an answer asked with that ticket is still the newest news of
    // the row: a change noticed after the ask wins over the answer.
    static bool Current(const OverviewRow& row, std::uint64_t ticket) {
        return row.ticket == ticket;
    }

private:
    std::unique_ptr<OverviewRow> makeRow(QByteArrayView name);
    void placeRow(OverviewRow& row) const;
    void rebuild(NameList names); // rows for names, kept where known

    CollectionPlaces m_places;
    NameList m_names; // sorted as the list sorts: Find is a binary search
    std::vector<std::unique_ptr<OverviewRow>> m_rows; // parallel to m_names
    std::uint64_t m_nextTicket = 0;
};

// The row's format as a list shows it ("ASE"); empty for the editor's.
QString FormatMark(const OverviewRow& row);
// How many colours of the row the strip does not show: a palette of more
// than 16 shows its first 15 and, in the last cell, "+N" for the rest.
int MoreThanStrip(const OverviewRow& row);
// The colour the strip shows at that cell (from 1), as a colour value of
// the editor's (a system colour as such); none for an empty cell or "+N".
std::optional<TColor> StripColour(const OverviewRow& row, int slot);
// The slot (from 1) that a cell of the strip shows with the colours in
// that order (the cell's own in the file's order); 0 for an empty cell or
// "+N". And its colour, as StripColour gives it.
int CellSlot(const OverviewRow& row, int cell, ColourOrder order);
std::optional<TColor> StripColourAt(const OverviewRow& row, int cell, ColourOrder order);
// Whether the slot a search found lies past the strip's first 15 cells in
// that order: the last cell shows it then, in place of "+N".
bool FoundBeyondStrip(const OverviewRow& row, int match, ColourOrder order);
// The share of the row's pairs of colours whose contrast reaches AA, 0 to 1.
double ReadableShare(const OverviewRow& row);
// Where a slot lies among the row's colours, from 1 (the editor's: its
// slot), and of how many ("Farbe 67 von 96").
QString PlaceOfColour(const OverviewRow& row, int slot);

// A name as a search by name compares it: letter case and accents ignored,
// ß as ss; where it differs, after a line break the same with ä, ö, ü
// written ae, oe, ue, so that either spelling finds either.
QString FoldForSearch(const QString& text);
// A name as a German reader sorts it: case ignored, umlauts with their
// vowels, ß as ss, and runs of digits by their value ("2" before "10").
// Comparing keys as strings gives that order.
QString CollationKey(const QString& text);
// The name's text for search and sort: a name that is no UTF-8 (Latin-1,
// from Windows) as its Latin-1 letters.
QString ReadableName(const QByteArray& name);
