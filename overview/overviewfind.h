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
    Distinguishable, // the smallest distance of two slots as the vision sees them, least first
    Readable         // pairs reaching AA, most first
};

// A row the overview shows, and what a colour search found in it.
struct ShownRow {
    const OverviewRow* row = nullptr;
    int match = 0;      // the slot that matched, 1 to 16; 0 for none
    bool exact = false; // the slot holds the colour itself
};

// The rows that the query finds, in the sort's order (a colour search:
// nearest first); equal keys keep the list's order, rows not read yet come
// last in a sort by their colours or time, and so do palettes of fewer
// than two colours in a sort by their pairs. `vision` is the one a sort by
// distinguishability judges for.
std::vector<ShownRow> Arrange(const OverviewRows& rows, const OverviewQuery& query,
                              OverviewSort sort, const Vision& vision = {});
// Whether the order depends on what reading brings.
bool DependsOnReading(const OverviewQuery& query, OverviewSort sort);
