#pragma once

#include "colour/colourorder.h"

#include "colour/palettejudgement.h"
#include "colour/palettematch.h"

#include "widgets/sidewindow.h"

#include <QString>

#include <vector>

class QLabel;
class QTableWidget;

// Two palettes side by side: each colour of the first beside its partner
// in the second (the least-cost matching), with their distance; colours
// without a partner apart, after them; the palettes' distance above. It
// shows what it is given; Ctrl+C copies the matched pairs as text,
// Escape and Ctrl+W close it, Ctrl+Q asks to end the program.
class CompareWindow : public SideWindow {
    Q_OBJECT
public:
    struct Side {
        QString name;
        std::vector<Swatch> swatches; // the slots in use, as the grid draws them
        bool gone = false;            // its file is gone
    };

    explicit CompareWindow(QWidget* parent = nullptr);

    void Show(const Side& first, const Side& second);
    // The pairs in the order of the first palette's colours (each pair's
    // numbers stay the files'); those without a first colour last.
    void SetColourOrder(ColourOrder order);
    // One line a matched pair: both colours as #RRGGBB and their distance,
    // tab-separated.
    QString PairsText() const;

    QTableWidget* Pairs() const { return m_pairs; }
    QLabel* Distance() const { return m_distance; }

private:
    QLabel* m_distance = nullptr;
    QTableWidget* m_pairs = nullptr;
    Side m_first;
    Side m_second;
    PaletteMatch m_match;
    ColourOrder m_order = ColourOrder::Stored;
};
