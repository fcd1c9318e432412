#pragma once

#include "colour/palettejudgement.h"
#include "palette/paletteformat.h"
#include "platform/readlane.h"

#include "widgets/sidewindow.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QTableView;
class QTableWidget;
class ConfusedPairs;
class QTextEdit;
class ColourOrderChoice;
class MarkSizeChoice;
class VisionChoice;

// A palette judged: its colours as the chosen vision sees them, every pair
// with its contrast and whether it can still be told apart at a glance,
// and a verdict under normal vision and every form at full strength: the
// pairs to fix, worst first, each with the plan's nearby colours that
// would mend it.
// It only shows what it is given and
// keeps its own choice of vision; Escape and Ctrl+W close it, Ctrl+Q asks
// to end the program (as in the other windows), Ctrl+C copies the pairs as
// text, Ctrl+1 to Ctrl+5 choose Normal and the four full forms.
class ColourCheckWindow : public SideWindow {
    Q_OBJECT
public:
    explicit ColourCheckWindow(QWidget* parent = nullptr);

    // The palette of that name (empty: none chosen), its slots in use as
    // the grid draws them.
    void Show(const QString& name, const std::vector<Swatch>& swatches);
    // The palette of that name is gone: its file was deleted or renamed.
    void ShowGone(const QString& name);

    // The entries of "Sehen wie", in their order.
    static const QStringList& VisionNames();
    void ChooseVision(int index);
    Vision ChosenVision() const;
    // The pairs as the copy gives them: a line naming the columns and the
    // vision, then one line a pair, tabs between the slots' numbers, their
    // colours, the ratio as shown, its level, the difference under the
    // chosen vision and, for a pair confused there, the suggested colour.
    QString PairsText() const;
    // The verdict's text, as shown and as screen readers read it.
    QString VerdictText() const;

    QTableWidget* Matrix() const { return m_matrix; }
    // Instead of the matrix for a palette longer than it holds: the
    // confused pairs, worst first.
    QTableView* PairList() const { return m_pairList; }
    QTextEdit* Verdict() const { return m_verdict; }
    QWidget* SeenColours() const { return m_swatchRow; }
    QComboBox* VisionCombo() const;
    VisionChoice* Choice() const { return m_vision; }
    ColourOrderChoice* OrderChoice() const { return m_order; }
    MarkSizeChoice* SizeChoice() const { return m_size; }
    MarkSize ChosenSize() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void makeKeys();
    void refresh();
    void fillMatrix(const std::vector<PairVerdict>& pairs);
    void fillPairList(bool wanted);
    void fillVerdict();
    void setVerdict(const QString& text);
    void fitVerdict();
    // The plan of suggestions for the palette under the chosen vision,
    // worked out beside the window's thread and taken in by generation.
    void askPlan();
    // The plan's changes for a confused pair ("1 als #CB0000"), "kein
    // Vorschlag", or that the plan is still being worked out: changes that
    // tell the pair apart as the chosen vision and normal vision see it,
    // or (`everyForm`) under every form judged.
    QString remedyWords(int first, int second, bool everyForm = false) const;
    QString remedyText(int first, int second, bool everyForm = false) const;
    // The chosen vision's name in texts ("Deuteranomalie 40 %"; empty for normal).
    QString chosenFormName() const;

    VisionChoice* m_vision = nullptr;
    ColourOrderChoice* m_order = nullptr;
    MarkSizeChoice* m_size = nullptr;
    QWidget* m_swatchRow = nullptr;
    QTableWidget* m_matrix = nullptr;
    QTableView* m_pairList = nullptr;
    ConfusedPairs* m_pairs = nullptr;
    bool m_listed = false; // m_pairs holds the pairs for m_listedVision and the size
    Vision m_listedVision;
    MarkSize m_listedSize = MarkSize::Areas;
    QTextEdit* m_verdict = nullptr;
    QString m_name;
    bool m_gone = false;
    std::vector<Swatch> m_swatches;
    std::size_t m_total = 0; // the palette's colours, of which m_swatches are judged
    // The verdict's judgement, once a palette: the pairs to fix and the
    // smallest difference under each full form, the pairs reaching AA.
    struct Judged {
        MarkSize size = MarkSize::Areas;
        std::vector<std::vector<PairVerdict>> toFix;
        std::vector<double> smallest;
        int readable = 0;
        // A weaker form chosen: its own line.
        std::optional<Vision> chosen;
        std::vector<PairVerdict> chosenToFix;
        double chosenSmallest = 0;
    };
    std::optional<Judged> m_judged;
    std::optional<RemedyPlan> m_plan; // for m_swatches under m_planVision at m_planSize
    Vision m_planVision;
    MarkSize m_planSize = MarkSize::Areas;
    std::uint64_t m_planAsked = 0;
    bool m_planPending = false; // asked for m_planVision, not come yet
    bool m_askingPlan = false;
    ReadLane m_planner; // one plan at a time; a newer ask replaces it
};
