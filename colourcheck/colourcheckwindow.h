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
class QTableWidget;
class QTextEdit;
class ColourOrderChoice;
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
    QTextEdit* Verdict() const { return m_verdict; }
    QWidget* SeenColours() const { return m_swatchRow; }
    QComboBox* VisionCombo() const;
    VisionChoice* Choice() const { return m_vision; }
    ColourOrderChoice* OrderChoice() const { return m_order; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void makeKeys();
    void refresh();
    void fillMatrix(const std::vector<PairVerdict>& pairs);
    void fillVerdict();
    void setVerdict(const QString& text);
    void fitVerdict();
    // The plan of suggestions for the palette under the chosen vision,
    // worked out beside the window's thread and taken in by generation.
    void askPlan();
    // The plan's changes for a confused pair ("1 als #CB0000"), "kein
    // Vorschlag", or that the plan is still being worked out.
    QString remedyWords(int first, int second) const;
    QString remedyText(int first, int second) const;

    VisionChoice* m_vision = nullptr;
    ColourOrderChoice* m_order = nullptr;
    QWidget* m_swatchRow = nullptr;
    QTableWidget* m_matrix = nullptr;
    QTextEdit* m_verdict = nullptr;
    QString m_name;
    bool m_gone = false;
    std::vector<Swatch> m_swatches;
    std::size_t m_total = 0; // the palette's colours, of which m_swatches are judged
    // The verdict's judgement, once a palette: the pairs to fix and the
    // smallest difference under each full form, the pairs reaching AA.
    struct Judged {
        std::vector<std::vector<PairVerdict>> toFix;
        std::vector<double> smallest;
        int readable = 0;
    };
    std::optional<Judged> m_judged;
    std::optional<RemedyPlan> m_plan; // for m_swatches under m_planVision
    Vision m_planVision;
    std::uint64_t m_planAsked = 0;
    bool m_planPending = false; // asked for m_planVision, not come yet
    bool m_askingPlan = false;
    ReadLane m_planner; // one plan at a time; a newer ask replaces it
};
