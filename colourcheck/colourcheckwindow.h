#pragma once

#include "colour/palettejudgement.h"
#include "palette/paletteformat.h"

#include "widgets/sidewindow.h"

#include <QString>

#include <vector>

class QComboBox;
class QLabel;
class QTableWidget;
class VisionChoice;

// A palette judged: its colours as the chosen vision sees them, every pair
// with its contrast and whether it can still be told apart, and a verdict
// under every form at full strength. It only shows what it is given and
// keeps its own choice of vision; Escape and Ctrl+W close it, Ctrl+Q asks
// to end the program (as in the other windows), Ctrl+C copies the pairs as
// text, Ctrl+1 to Ctrl+5 choose Normal and the four full forms.
class ColourCheckWindow : public SideWindow {
    Q_OBJECT
public:
    explicit ColourCheckWindow(QWidget* parent = nullptr);

    // The palette of that name (empty: none shown), its slots in use as
    // the grid draws them.
    void Show(const QString& name, const std::vector<Swatch>& swatches);

    // The entries of "Sehen wie", in their order.
    static const QStringList& VisionNames();
    void ChooseVision(int index);
    Vision ChosenVision() const;
    // The pairs as the copy gives them: a line naming the columns and the
    // vision, then one line a pair, tabs between the slots' numbers, their
    // colours, the ratio as shown, its level and the distance under the
    // chosen vision.
    QString PairsText() const;

    QTableWidget* Matrix() const { return m_matrix; }
    QLabel* Verdict() const { return m_verdict; }
    QComboBox* VisionCombo() const;

private:
    void makeKeys();
    void refresh();
    void fillMatrix(const std::vector<PairVerdict>& pairs);
    void fillVerdict(const std::vector<PairVerdict>& pairs);

    VisionChoice* m_vision = nullptr;
    QWidget* m_swatchRow = nullptr;
    QTableWidget* m_matrix = nullptr;
    QLabel* m_verdict = nullptr;
    std::vector<Swatch> m_swatches;
};
