#include "colourcheck/colourcheckwindow.h"

#include "colour/colourdistance.h"
#include "colour/contrast.h"
#include "colourcheck/colourorderchoice.h"
#include "colourcheck/confusedpairs.h"
#include "colourcheck/marksizechoice.h"
#include "colourcheck/visionchoice.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

QString number(double value, int decimals) {
    return QLocale(QLocale::German).toString(value, 'f', decimals);
}

// Cut, never rounded up: no figure shows a level the pair misses.
QString ratioText(double ratio) {
    return number(ShownRatio(ratio), 1) + QStringLiteral(" : 1");
}

QString levelText(ContrastLevel level) {
    switch (level) {
    case ContrastLevel::AAA:
        return QStringLiteral("AAA");
    case ContrastLevel::AA:
        return QStringLiteral("AA");
    case ContrastLevel::AALarge:
        return QStringLiteral("AA groß");
    case ContrastLevel::None:
        break;
    }
    return {};
}

QString hexOf(QRgb colour) {
    return QColor(colour).name(QColor::HexRgb).toUpper();
}

// One slot as the chosen vision sees it, named for screen readers with
// both colours; framed, so that white shows on a light window too, and
// numbered with the number the verdict cites, in whatever order it stands.
class SeenSwatch : public QWidget {
public:
    static constexpr int kSide = 32;
    SeenSwatch(QWidget* parent, const Swatch& swatch, QRgb seen)
        : QWidget(parent), m_seen(seen), m_slot(swatch.slot) {
        setFixedSize(kSide, kSide);
        setAccessibleName(QStringLiteral("Farbe %1: %2, wie gesehen; echt %3")
                              .arg(swatch.slot)
                              .arg(hexOf(seen), hexOf(swatch.colour)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(m_seen));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        // The number in black or white, whichever stands out more.
        QFont small = font();
        small.setPixelSize(11);
        painter.setFont(small);
        painter.setPen(ContrastRatio(m_seen, qRgb(0, 0, 0)) >=
                               ContrastRatio(m_seen, qRgb(255, 255, 255))
                           ? Qt::black
                           : Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QString::number(m_slot));
    }

private:
    QRgb m_seen;
    int m_slot;
};

// The slots in use as the chosen vision sees them, side by side, each an
// item of its own for screen readers.
class SeenSwatches : public QWidget {
public:
    explicit SeenSwatches(QWidget* parent) : QWidget(parent) {
        setAccessibleName(QStringLiteral("Farben wie gesehen"));
        setMinimumHeight(SeenSwatch::kSide);
        auto* layout = new QGridLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        layout->setColumnStretch(kColumns, 1);
    }
    void Set(const std::vector<Swatch>& swatches, const Vision& vision) {
        qDeleteAll(findChildren<SeenSwatch*>(Qt::FindDirectChildrenOnly));
        // Rows of 16, as the grid holds a palette: a longer palette wraps
        // instead of widening the window past the screen.
        auto* grid = static_cast<QGridLayout*>(layout());
        int at = 0;
        for (const Swatch& swatch : swatches) {
            grid->addWidget(new SeenSwatch(this, swatch, Simulate(swatch.colour, vision)),
                            at / kColumns, at % kColumns);
            ++at;
        }
    }

private:
    static constexpr int kColumns = 16;
};

// The words for a pair's difference under a vision.
QString toldWords(const PairVerdict& pair, const QString& form) {
    const QString told =
        pair.Distinguishable() ? QStringLiteral("unterscheidbar") : QStringLiteral("verwechselbar");
    return form.isEmpty() ? told : QStringLiteral("bei %1 %2").arg(form, told);
}

// At most this many pairs a line in the verdict, so that it shows whole
// beside the matrix; the copy and the matrix have them all.
constexpr int kPairsPerLine = 3;

// A matrix of more colours than this has no room to be read; the verdict
// and the copy still name every pair.
constexpr std::size_t kMostInMatrix = 32;

} // namespace

ColourCheckWindow::ColourCheckWindow(QWidget* parent) : SideWindow(parent) {
    setWindowTitle(QStringLiteral("Farbprüfung"));
    auto* layout = new QVBoxLayout(this);
    m_vision = new VisionChoice(this);
    layout->addWidget(m_vision);
    m_order = new ColourOrderChoice(this);
    m_size = new MarkSizeChoice(this);
    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(m_order);
    orderRow->addWidget(m_size);
    orderRow->addStretch(1);
    layout->addLayout(orderRow);
    m_swatchRow = new SeenSwatches(this);
    layout->addWidget(m_swatchRow);
    m_matrix = new QTableWidget(this);
    m_matrix->setAccessibleName(QStringLiteral("Paare"));
    m_matrix->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_matrix->setTabKeyNavigation(false); // Tab leaves the matrix; arrows move in it
    layout->addWidget(m_matrix, 1);
    m_pairs = new ConfusedPairs(this);
    m_pairList = new QTableView(this);
    m_pairList->setModel(m_pairs);
    m_pairList->setAccessibleName(QStringLiteral("Verwechselbare Paare"));
    m_pairList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pairList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pairList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pairList->setTabKeyNavigation(false); // Tab leaves the list; arrows move in it
    m_pairList->verticalHeader()->hide();
    m_pairList->horizontalHeader()->setStretchLastSection(true);
    // The columns as wide as their first rows: thousands of pairs are not
    // measured one by one.
    m_pairList->horizontalHeader()->setResizeContentsPrecision(32);
    m_pairList->setWordWrap(false);
    m_pairList->hide();
    layout->addWidget(m_pairList, 1);
    // A text, not a label: screen readers read it and hear it change, Tab
    // reaches it, and its suggestions can be selected and copied.
    m_verdict = new QTextEdit(this);
    m_verdict->setReadOnly(true);
    m_verdict->setTabChangesFocus(true);
    m_verdict->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_verdict->setFocusPolicy(Qt::StrongFocus);
    m_verdict->setAccessibleName(QStringLiteral("Urteil"));
    m_verdict->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_verdict->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_verdict);
    connect(m_vision, &VisionChoice::Changed, this, [this] { refresh(); });
    connect(m_size, &MarkSizeChoice::Changed, this, [this] { refresh(); });
    connect(m_order, &ColourOrderChoice::Changed, this, [this] {
        static_cast<SeenSwatches*>(m_swatchRow)
            ->Set(OrderedSwatches(m_swatches, m_order->Chosen()), ChosenVision());
    });
    // A plan that could not be worked out (memory ran out) says so where
    // it would have stood.
    connect(&m_planner, &ReadLane::Failed, this, [this](const QString& what) {
        m_planPending = false;
        setVerdict(VerdictText() + QStringLiteral("\nVorschläge konnten nicht berechnet werden") +
                   (what.isEmpty() ? QString() : QStringLiteral(": ") + what) + QLatin1Char('.'));
    });
    makeKeys();
    resize(640, 640);
    refresh();
}

const QStringList& ColourCheckWindow::VisionNames() {
    return VisionChoice::Entries();
}

QComboBox* ColourCheckWindow::VisionCombo() const {
    return m_vision->Forms();
}

void ColourCheckWindow::makeKeys() {
    const auto key = [this](QKeySequence sequence, auto slot) {
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, slot);
    };
    key(QKeySequence::Copy, [this] { QGuiApplication::clipboard()->setText(PairsText()); });
    for (int form = 0; form < VisionChoice::kFullForms; ++form)
        key(QKeySequence(Qt::CTRL | (Qt::Key_1 + form)), [this, form] { ChooseVision(form); });
}

void ColourCheckWindow::Show(const QString& name, const std::vector<Swatch>& swatches) {
    setWindowTitle(name.isEmpty() ? QStringLiteral("Farbprüfung")
                                  : QStringLiteral("Farbprüfung – ") + name);
    m_name = name;
    m_gone = false;
    m_total = swatches.size();
    m_swatches.assign(swatches.begin(),
                      swatches.begin() + std::ptrdiff_t(std::min(swatches.size(), kMostJudged)));
    m_plan.reset();
    m_judged.reset();
    m_listed = false;
    m_planPending = false;
    ++m_planAsked; // a plan for the palette before is dropped
    refresh();
}

void ColourCheckWindow::ShowGone(const QString& name) {
    setWindowTitle(QStringLiteral("Farbprüfung – %1 gibt es nicht mehr").arg(name));
    m_name = name;
    m_gone = true;
    m_swatches.clear();
    m_total = 0;
    m_plan.reset();
    m_judged.reset();
    m_listed = false;
    m_planPending = false;
    ++m_planAsked;
    refresh();
}

void ColourCheckWindow::ChooseVision(int index) {
    m_vision->Choose(index);
}

Vision ColourCheckWindow::ChosenVision() const {
    return m_vision->Chosen();
}

MarkSize ColourCheckWindow::ChosenSize() const {
    return m_size->Chosen();
}

QString ColourCheckWindow::chosenFormName() const {
    const QString form = VisionChoice::FormName(m_vision->Form());
    return form.isEmpty() || m_vision->Form() < VisionChoice::kFullForms
               ? form
               : QStringLiteral("%1 %2 %").arg(form).arg(m_vision->Strength());
}

void ColourCheckWindow::refresh() {
    const Vision vision = ChosenVision();
    askPlan(); // may come within, and refresh first
    static_cast<SeenSwatches*>(m_swatchRow)
        ->Set(OrderedSwatches(m_swatches, m_order->Chosen()), vision);
    const bool matrix = m_swatches.size() <= kMostInMatrix;
    m_matrix->setVisible(matrix);
    m_pairList->setVisible(!matrix);
    fillMatrix(matrix ? JudgePairs(m_swatches, vision, ChosenSize()) : std::vector<PairVerdict>());
    fillPairList(!matrix);
    fillVerdict();
}

void ColourCheckWindow::askPlan() {
    const Vision vision = ChosenVision();
    const MarkSize size = ChosenSize();
    if (m_swatches.size() < 2 ||
        ((m_plan || m_planPending) && m_planVision == vision && m_planSize == size))
        return; // there, or on its way
    m_plan.reset();
    m_planVision = vision;
    m_planSize = size;
    m_planPending = true;
    const std::uint64_t generation = ++m_planAsked;
    const QScopedValueRollback asking(m_askingPlan, true);
    // A short palette's plan comes within the ask; a long one's later,
    // and the window shows that it is being worked out meanwhile.
    m_planner.Ask(
        [this, generation, vision, size,
         swatches = m_swatches](std::atomic<std::uint64_t>&) -> ReadLane::Delivery {
            RemedyPlan plan = PlanRemedies(swatches, vision, size);
            return [this, generation, plan = std::move(plan)] {
                if (generation != m_planAsked)
                    return; // for another palette or vision
                m_plan = plan;
                m_planPending = false;
                if (!m_askingPlan)
                    refresh(); // else the refresh that asked shows it
            };
        },
        ReadLane::Order::ReplaceRunning,
        // A long palette's plan takes a while: the window does not wait for it.
        m_swatches.size() <= kMostInMatrix ? ReadLane::kShortRead : ReadLane::Patience{});
}

QString ColourCheckWindow::remedyWords(int first, int second, bool everyForm) const {
    if (!m_plan)
        return QStringLiteral("Vorschlag wird berechnet…");
    QStringList words;
    if (!m_plan->Tried(first, second))
        return QStringLiteral("nicht versucht");
    for (const Remedy& change :
         everyForm ? m_plan->For(first, second) : m_plan->AsChosenFor(first, second))
        words << QStringLiteral("%1 als %2").arg(change.slot).arg(hexOf(change.colour));
    return words.isEmpty() ? QStringLiteral("kein Vorschlag") : words.join(QStringLiteral(", "));
}

QString ColourCheckWindow::remedyText(int first, int second, bool everyForm) const {
    const QString words = remedyWords(first, second, everyForm);
    return m_plan && words != QStringLiteral("kein Vorschlag") &&
                   words != QStringLiteral("nicht versucht")
               ? QStringLiteral("Vorschlag: ") + words
               : words;
}

void ColourCheckWindow::fillMatrix(const std::vector<PairVerdict>& pairs) {
    const Vision vision = ChosenVision();
    const QString form = VisionChoice::FormName(m_vision->Form());
    const int count = m_swatches.size() <= kMostInMatrix ? static_cast<int>(m_swatches.size()) : 0;
    const QModelIndex current = m_matrix->currentIndex();
    m_matrix->clear();
    m_matrix->setRowCount(count);
    m_matrix->setColumnCount(count);
    for (int i = 0; i < count; ++i) {
        const Swatch& swatch = m_swatches[std::size_t(i)];
        QPixmap square(12, 12);
        square.fill(QColor(Simulate(swatch.colour, vision)));
        {
            QPainter frame(&square); // white shows on a light header too
            frame.setPen(QColor(0x80, 0x80, 0x80));
            frame.drawRect(0, 0, 11, 11);
        }
        const QString label = QStringLiteral("%1  %2").arg(swatch.slot).arg(hexOf(swatch.colour));
        // A column's label is its number over its colour, the value in its
        // tooltip: eight columns fit the window's first width.
        auto* column = new QTableWidgetItem(QIcon(square), QString::number(swatch.slot));
        column->setData(Qt::AccessibleTextRole, label);
        column->setToolTip(label);
        m_matrix->setHorizontalHeaderItem(i, column);
        m_matrix->setVerticalHeaderItem(i, new QTableWidgetItem(QIcon(square), label));
        auto* self = new QTableWidgetItem(QStringLiteral("–"));
        self->setData(Qt::AccessibleTextRole, QStringLiteral("Farbe %1").arg(swatch.slot));
        m_matrix->setItem(i, i, self);
    }
    const auto indexOf = [this](int slot) {
        for (std::size_t i = 0; i < m_swatches.size(); ++i)
            if (m_swatches[i].slot == slot)
                return static_cast<int>(i);
        return -1;
    };
    for (const PairVerdict& pair : pairs) {
        QString told = toldWords(pair, form);
        if (pair.Confusable())
            told += QStringLiteral(" (%1)").arg(remedyText(pair.first, pair.second));
        const QString level = levelText(pair.level);
        const QString ratio = ratioText(pair.ratio) + (level.isEmpty() ? QString() : ", " + level);
        for (const auto& [row, column] :
             {std::pair(pair.first, pair.second), std::pair(pair.second, pair.first)}) {
            const QString words = QStringLiteral("Farbe %1 auf Farbe %2: %3; %4")
                                      .arg(row)
                                      .arg(column)
                                      .arg(ratio, told);
            auto* item = new QTableWidgetItem(
                (pair.Confusable() ? QStringLiteral("⚠ ") : QString()) + ratioText(pair.ratio) +
                (level.isEmpty() ? QString() : "\n" + level));
            item->setToolTip(words);
            item->setData(Qt::AccessibleTextRole, words);
            item->setTextAlignment(Qt::AlignCenter);
            if (pair.LostUnderVision()) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            m_matrix->setItem(indexOf(row), indexOf(column), item);
        }
    }
    m_matrix->resizeRowsToContents();
    m_matrix->resizeColumnsToContents();
    if (current.isValid() && current.row() < count && current.column() < count)
        m_matrix->setCurrentCell(current.row(), current.column());
}

void ColourCheckWindow::fillPairList(bool wanted) {
    if (!wanted) {
        if (m_pairs->rowCount() > 0)
            m_pairs->Set({}, {}, {});
        m_listed = false;
        return;
    }
    const Vision vision = ChosenVision();
    if (m_listed && m_listedVision == vision && m_listedSize == ChosenSize())
        return m_pairs->SuggestionsChanged(); // the plan came
    std::vector<Swatch> seen = m_swatches;
    for (Swatch& swatch : seen)
        swatch.colour = Simulate(swatch.colour, vision);
    m_pairs->Set(PairsToFix(m_swatches, vision, ChosenSize()), std::move(seen),
                 [this](int first, int second) { return remedyWords(first, second); });
    m_pairList->resizeColumnsToContents();
    m_listed = true;
    m_listedVision = vision;
    m_listedSize = ChosenSize();
    if (m_pairs->rowCount() > 0)
        m_pairList->setCurrentIndex(m_pairs->index(0, 0));
}

void ColourCheckWindow::fillVerdict() {
    if (m_gone)
        return setVerdict(QStringLiteral("%1 gibt es nicht mehr.").arg(m_name));
    if (m_name.isEmpty())
        return setVerdict(QStringLiteral("Keine Palette gewählt."));
    if (m_swatches.empty())
        return setVerdict(QStringLiteral("Keine Farben: keine Paare."));
    if (m_swatches.size() == 1)
        return setVerdict(QStringLiteral("Nur eine Farbe: keine Paare."));
    // First the size judged for, what to fix, worst first, under each
    // vision; then the readable pairs and the smallest differences. Judged
    // once a palette and size: the plan coming in only changes the
    // suggestions' words.
    const MarkSize size = ChosenSize();
    if (!m_judged || m_judged->size != size) {
        Judged judged;
        judged.size = size;
        for (const Vision& vision : FullForms()) {
            judged.toFix.push_back(PairsToFix(m_swatches, vision, size));
            judged.smallest.push_back(SmallestSeenDistance(m_swatches, vision));
        }
        judged.readable = ReadablePairs(m_swatches);
        m_judged = std::move(judged);
    }
    // A weaker form chosen has a line of its own.
    const Vision chosen = ChosenVision();
    const bool weaker = m_vision->Form() >= VisionChoice::kFullForms;
    if (weaker && m_judged->chosen != chosen) {
        m_judged->chosen = chosen;
        m_judged->chosenToFix = PairsToFix(m_swatches, chosen, size);
        m_judged->chosenSmallest = SmallestSeenDistance(m_swatches, chosen);
    }
    QStringList lines{QStringLiteral("Beurteilt für %1.").arg(QString::fromUtf8(SizeName(size)))};
    QStringList smallest;
    const auto judge = [&](const QString& form, const std::vector<PairVerdict>& toFix, double least,
                           bool everyForm) {
        smallest << (form.isEmpty() ? QStringLiteral("Normal") : form) + " " + number(least, 1);
        if (toFix.empty())
            return;
        QStringList named;
        for (std::size_t k = 0; k < toFix.size() && k < kPairsPerLine; ++k)
            named << QStringLiteral("%1 und %2 (%3)")
                         .arg(toFix[k].first)
                         .arg(toFix[k].second)
                         .arg(remedyText(toFix[k].first, toFix[k].second, everyForm));
        QString line = (form.isEmpty() ? QStringLiteral("Normal verwechselbar: ")
                                       : QStringLiteral("Bei %1 verwechselbar: ").arg(form)) +
                       named.join(QStringLiteral(", "));
        if (toFix.size() > kPairsPerLine)
            line += QStringLiteral(" und %1 weitere").arg(toFix.size() - kPairsPerLine);
        lines << line;
    };
    for (std::size_t f = 0; f < FullForms().size(); ++f)
        // Normal vision's and the chosen form's suggestions hold as those two
        // see them; another form's only where they hold under every form.
        judge(VisionChoice::FormName(int(f)), m_judged->toFix[f], m_judged->smallest[f],
              f != 0 && FullForms()[f] != chosen);
    if (weaker) {
        judge(chosenFormName(), m_judged->chosenToFix, m_judged->chosenSmallest, false);
        if (m_judged->chosenToFix.empty())
            lines << QStringLiteral("Bei %1 keine Paare verwechselbar.").arg(chosenFormName());
    }
    if (lines.size() == 1)
        lines << QStringLiteral("Keine Paare verwechselbar.");
    if (m_plan && !m_plan->complete)
        lines << QStringLiteral(
                     "Vorschläge nach einer Sekunde abgebrochen: %1 Paare nicht versucht.")
                     .arg(m_plan->untried.size());
    if (m_swatches.size() > kMostInMatrix)
        lines
            << QStringLiteral("Paare: Liste statt Matrix (mehr als %1 Farben).").arg(kMostInMatrix);
    const std::size_t pairs = m_swatches.size() * (m_swatches.size() - 1) / 2;
    lines << QStringLiteral("%1 von %2 Paaren erreichen AA.").arg(m_judged->readable).arg(pairs);
    lines << QStringLiteral("Kleinster Abstand: ") + smallest.join(QStringLiteral(" · "));
    if (m_total > m_swatches.size())
        lines << QStringLiteral("Geprüft: die ersten %1 von %2 Farben.")
                     .arg(m_swatches.size())
                     .arg(m_total);
    setVerdict(lines.join('\n'));
}

void ColourCheckWindow::setVerdict(const QString& text) {
    if (m_verdict->toPlainText() != text)
        m_verdict->setPlainText(text); // heard as a change of the text
    fitVerdict();
}

QString ColourCheckWindow::VerdictText() const {
    return m_verdict->toPlainText();
}

// As high as its text, up to a third of the window: the matrix keeps most
// of the room, and a longer verdict scrolls.
void ColourCheckWindow::fitVerdict() {
    QTextDocument* text = m_verdict->document();
    text->setTextWidth(m_verdict->viewport()->width());
    const int frame = 2 * m_verdict->frameWidth();
    const int wanted = int(std::ceil(text->size().height())) + frame;
    m_verdict->setFixedHeight(std::clamp(wanted, fontMetrics().height() + frame, height() / 3));
}

void ColourCheckWindow::resizeEvent(QResizeEvent* event) {
    SideWindow::resizeEvent(event);
    fitVerdict();
}

QString ColourCheckWindow::PairsText() const {
    const QString form = chosenFormName();
    QString distance = QStringLiteral("Abstand");
    if (!form.isEmpty())
        distance += QStringLiteral(" bei ") + form;
    distance += QStringLiteral(" für ") + QString::fromUtf8(SizeName(ChosenSize()));
    QStringList lines;
    for (const PairVerdict& pair : JudgePairs(m_swatches, ChosenVision(), ChosenSize())) {
        QRgb first = 0;
        QRgb second = 0;
        for (const Swatch& swatch : m_swatches) {
            if (swatch.slot == pair.first)
                first = swatch.colour;
            if (swatch.slot == pair.second)
                second = swatch.colour;
        }
        QStringList line{QString::number(pair.first),
                         QString::number(pair.second),
                         hexOf(first),
                         hexOf(second),
                         ratioText(pair.ratio),
                         levelText(pair.level),
                         number(pair.seenDistance, 1)};
        if (pair.Confusable())
            line << (m_plan ? remedyWords(pair.first, pair.second)
                            : QStringLiteral("wird noch berechnet"));
        lines << line.join('\t');
    }
    if (lines.isEmpty())
        return {};
    // A first line names the columns and the vision the distances are for.
    lines.prepend(QStringList{QStringLiteral("Farbe"), QStringLiteral("Farbe"),
                              QStringLiteral("Wert"), QStringLiteral("Wert"),
                              QStringLiteral("Kontrast"), QStringLiteral("Stufe"), distance,
                              QStringLiteral("Vorschlag")}
                      .join('\t'));
    return lines.join('\n') + QStringLiteral("\n");
}
