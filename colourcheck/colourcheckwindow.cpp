#include "colourcheck/colourcheckwindow.h"

#include "colour/colourdistance.h"
#include "colourcheck/visionchoice.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QShortcut>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>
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

// The slots in use as the chosen vision sees them, side by side.
class SeenSwatches : public QWidget {
public:
    explicit SeenSwatches(QWidget* parent) : QWidget(parent) {
        setMinimumHeight(kSide);
        setAccessibleName(QStringLiteral("Farben wie gesehen"));
    }
    void Set(std::vector<QRgb> colours) {
        m_colours = std::move(colours);
        setMinimumWidth(static_cast<int>(m_colours.size()) * (kSide + kGap));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        int x = 0;
        for (const QRgb colour : m_colours) {
            painter.fillRect(x, 0, kSide, kSide, QColor(colour));
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawRect(x, 0, kSide - 1, kSide - 1);
            x += kSide + kGap;
        }
    }

private:
    static constexpr int kSide = 32;
    static constexpr int kGap = 4;
    std::vector<QRgb> m_colours;
};

} // namespace

ColourCheckWindow::ColourCheckWindow(QWidget* parent) : SideWindow(parent) {
    setWindowTitle(QStringLiteral("Farbprüfung"));
    auto* layout = new QVBoxLayout(this);
    m_vision = new VisionChoice(this);
    layout->addWidget(m_vision);
    m_swatchRow = new SeenSwatches(this);
    layout->addWidget(m_swatchRow);
    m_matrix = new QTableWidget(this);
    m_matrix->setAccessibleName(QStringLiteral("Paare"));
    m_matrix->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_matrix->setTabKeyNavigation(false); // Tab leaves the matrix; arrows move in it
    layout->addWidget(m_matrix, 1);
    m_verdict = new QLabel(this);
    m_verdict->setWordWrap(true);
    m_verdict->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_verdict->setAccessibleName(QStringLiteral("Urteil"));
    layout->addWidget(m_verdict);
    connect(m_vision, &VisionChoice::Changed, this, [this] { refresh(); });
    makeKeys();
    resize(560, 480);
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
    m_swatches = swatches;
    refresh();
}

void ColourCheckWindow::ChooseVision(int index) {
    m_vision->Choose(index);
}

Vision ColourCheckWindow::ChosenVision() const {
    return m_vision->Chosen();
}

void ColourCheckWindow::refresh() {
    const Vision vision = ChosenVision();
    std::vector<QRgb> seen;
    for (const Swatch& swatch : m_swatches)
        seen.push_back(Simulate(swatch.colour, vision));
    static_cast<SeenSwatches*>(m_swatchRow)->Set(seen);
    const std::vector<PairVerdict> pairs = JudgePairs(m_swatches, vision);
    fillMatrix(pairs);
    fillVerdict(pairs);
}

void ColourCheckWindow::fillMatrix(const std::vector<PairVerdict>& pairs) {
    const Vision vision = ChosenVision();
    const QString form = VisionChoice::FormName(m_vision->Form());
    const int count = static_cast<int>(m_swatches.size());
    const QModelIndex current = m_matrix->currentIndex();
    m_matrix->clear();
    m_matrix->setRowCount(count);
    m_matrix->setColumnCount(count);
    for (int i = 0; i < count; ++i) {
        const Swatch& swatch = m_swatches[std::size_t(i)];
        QPixmap square(12, 12);
        square.fill(QColor(Simulate(swatch.colour, vision)));
        const QString label = QStringLiteral("%1  %2").arg(swatch.slot).arg(hexOf(swatch.colour));
        // A column's label on two lines keeps the columns as narrow as their cells.
        auto* column = new QTableWidgetItem(
            QIcon(square), QStringLiteral("%1\n%2").arg(swatch.slot).arg(hexOf(swatch.colour)));
        column->setData(Qt::AccessibleTextRole, label);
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
        QString told = pair.Distinguishable() ? QStringLiteral("unterscheidbar")
                                              : QStringLiteral("kaum unterscheidbar");
        if (!form.isEmpty())
            told = QStringLiteral("bei %1 %2").arg(form, told);
        const QString level = levelText(pair.level);
        const QString ratio = ratioText(pair.ratio) + (level.isEmpty() ? QString() : ", " + level);
        for (const auto& [row, column] :
             {std::pair(pair.first, pair.second), std::pair(pair.second, pair.first)}) {
            const QString words = QStringLiteral("Farbe %1 auf Farbe %2: %3; %4")
                                      .arg(row)
                                      .arg(column)
                                      .arg(ratio, told);
            auto* item = new QTableWidgetItem(
                (pair.LostUnderVision() ? QStringLiteral("⚠ ") : QString()) +
                ratioText(pair.ratio) + (level.isEmpty() ? QString() : "\n" + level));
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

void ColourCheckWindow::fillVerdict(const std::vector<PairVerdict>& pairs) {
    if (m_swatches.size() < 2) {
        m_verdict->setText(QStringLiteral("Zu wenige Farben für Paare."));
        return;
    }
    int readable = 0;
    for (const PairVerdict& pair : pairs)
        readable += pair.level >= ContrastLevel::AA ? 1 : 0;
    QStringList lines;
    lines << QStringLiteral("%1 von %2 Paaren erreichen AA.").arg(readable).arg(pairs.size());
    QStringList smallest;
    QStringList confused;
    for (int f = 1; f < VisionChoice::kFullForms; ++f) {
        const QString name = VisionChoice::FormName(f);
        double least = std::numeric_limits<double>::infinity();
        QStringList alike;
        for (const PairVerdict& pair : JudgePairs(m_swatches, VisionChoice::VisionOf(f))) {
            least = std::min(least, pair.seenDistance);
            if (!pair.Distinguishable())
                alike << QStringLiteral("%1 und %2").arg(pair.first).arg(pair.second);
        }
        smallest << name + " " + number(least, 3);
        if (!alike.isEmpty())
            confused << QStringLiteral("Bei %1 verwechselbar: %2").arg(name, alike.join(", "));
    }
    lines << QStringLiteral("Kleinster Abstand: ") + smallest.join(QStringLiteral(" · "));
    lines << confused;
    m_verdict->setText(lines.join('\n'));
}

QString ColourCheckWindow::PairsText() const {
    const QString form = VisionChoice::FormName(m_vision->Form());
    QString distance = QStringLiteral("Abstand");
    if (!form.isEmpty())
        distance += QStringLiteral(" bei ") + form +
                    (m_vision->Form() >= VisionChoice::kFullForms
                         ? QStringLiteral(" %1 %").arg(m_vision->Strength())
                         : QString());
    QStringList lines;
    for (const PairVerdict& pair : JudgePairs(m_swatches, ChosenVision())) {
        QRgb first = 0;
        QRgb second = 0;
        for (const Swatch& swatch : m_swatches) {
            if (swatch.slot == pair.first)
                first = swatch.colour;
            if (swatch.slot == pair.second)
                second = swatch.colour;
        }
        lines << QStringList{QString::number(pair.first),
                             QString::number(pair.second),
                             hexOf(first),
                             hexOf(second),
                             ratioText(pair.ratio),
                             levelText(pair.level),
                             number(pair.seenDistance, 3)}
                     .join('\t');
    }
    if (lines.isEmpty())
        return {};
    // A first line names the columns and the vision the distances are for.
    lines.prepend(QStringList{QStringLiteral("Farbe"), QStringLiteral("Farbe"),
                              QStringLiteral("Wert"), QStringLiteral("Wert"),
                              QStringLiteral("Kontrast"), QStringLiteral("Stufe"), distance}
                      .join('\t'));
    return lines.join('\n') + QStringLiteral("\n");
}
