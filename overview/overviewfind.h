#pragma once

#include "overview/overviewrows.h"

#include <QRgb>
#include <QString>

#include <optional>
#include <vector>

// What the overview's search field asks for.
struct OverviewQuery {
    enum class Kind { All, Name, Colour, NoColour };
    Kind kind = Kind::All;
    QString name;               // Name: folded as FoldForSearch folds
    std::optional<QRgb> colour; // Colour

    // "#RRGGBB" or "#RGB" is a colour; any other text starting with "#" is
    // a colour mistyped, which finds nothing; the rest finds by name.
    static OverviewQuery Parse(const QString& text);
};

// How the rows are ordered when no colour is searched for.
enum class OverviewSort {
    List,
    Name,
    Changed,
    Lightness,
    Hue,
    Count,
    Distinguishable, // the least apart two slots as the vision sees them at the size, least first
    Readable,        // the share of pairs reaching AA, most first
    Alike            // nearest to the main window's palette first, that palette at the top
};

// Palettes almost the same as another, group by group, each group's rows
// in the list's order.
using AlikeGroups = std::vector<std::vector<const OverviewRow*>>;

// What orders and narrows the rows besides the search.
struct OverviewOrder {
    OverviewSort sort = OverviewSort::List;
    Vision vision;                        // what a sort by distinguishability judges for
    MarkSize size = MarkSize::Areas;      // and the size of the marks it judges for
    const AlikeReference* like = nullptr; // what a sort by likeness compares with
    bool favouritesOnly = false;
    bool favouritesFirst = false;            // with any sort
    bool editorOnly = false;                 // only the editor's palettes (.qvp)
    const AlikeGroups* duplicates = nullptr; // shown instead of search and sort
};

// A row the overview shows, and what a colour search found in it.
struct ShownRow {
    const OverviewRow* row = nullptr;
    int match = 0;      // the slot that matched, from 1; 0 for none
    bool exact = false; // the slot holds the colour itself
    int group = 0;      // among duplicates: its group, from 1
};

// The rows that the query finds, in the sort's order (a colour search:
// nearest first); equal keys keep the list's order, rows not read yet come
// last in a sort by their colours or time, and so do palettes of fewer
// than two colours in a sort by their pairs. `vision` is the one a sort by
// distinguishability judges for.
std::vector<ShownRow> Arrange(const OverviewRows& rows, const OverviewQuery& query,
                              const OverviewOrder& order);
inline std::vector<ShownRow> Arrange(const OverviewRows& rows, const OverviewQuery& query,
                                     OverviewSort sort, const Vision& vision = {}) {
    return Arrange(rows, query, OverviewOrder{sort, vision});
}
// What the search for almost the same palettes looks at: the read rows
// with colours, and their colours (a copy that may go beside the window's
// thread).
struct AlikeCandidates {
    std::vector<const OverviewRow*> rows;
    std::vector<LabPalette> palettes;
};
AlikeCandidates AlikeCandidatesOf(const OverviewRows& rows, bool editorOnly = false);
// Which rows are almost the same as another: the read ones with colours.
AlikeGroups FindAlikeGroups(const OverviewRows& rows);
// Whether the order depends on what reading brings.
bool DependsOnReading(const OverviewQuery& query, const OverviewOrder& order);
