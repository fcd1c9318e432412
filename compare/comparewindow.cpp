#include "compare/comparewindow.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString number(double value) {
    return QLocale(QLocale::German).toString(value, 'f', 3);
}

QString hexOf(QRgb colour) {
    return QColor(colour).name(QColor::HexRgb).toUpper();
}

// Framed, so that white and very light colours show on a light window.
QIcon squareOf(QRgb colour) {
    QPixmap square(16, 16);
    square.fill(QColor(colour));
    QPainter frame(&square);
    frame.setPen(QColor(0x80, 0x80, 0x80));
    frame.drawRect(0, 0, 15, 15);
    return QIcon(square);
}

} // namespace

CompareWindow::CompareWindow(QWidget* parent) : SideWindow(parent) {
    setWindowTitle(QStringLiteral("Vergleich"));
    auto* layout = new QVBoxLayout(this);
    m_distance = new QLabel(this);
    m_distance->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(m_distance);
    m_pairs = new QTableWidget(this);
    m_pairs->setAccessibleName(QStringLiteral("Farbpaare"));
    m_pairs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pairs->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pairs->setTabKeyNavigation(false);
    m_pairs->verticalHeader()->hide();
    m_pairs->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_pairs, 1);
    const auto key = [this](QKeySequence sequence, auto slot) {
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, slot);
    };
    key(QKeySequence::Copy, [this] { QGuiApplication::clipboard()->setText(PairsText()); });
    resize(480, 420);
}

void CompareWindow::Show(const Side& first, const Side& second) {
    m_first = first;
    m_second = second;
    setWindowTitle(QStringLiteral("Vergleich – %1 und %2").arg(first.name, second.name));
    const auto lab = [](const Side& side) {
        std::vector<OkLab> colours;
        for (const Swatch& swatch : side.swatches)
            colours.push_back(ToOkLab(swatch.colour));
        return colours;
    };
    m_match = MatchPalettes(lab(first), lab(second));
    QStringList gone;
    for (const Side* side : {&first, &second})
        if (side->gone)
            gone << QStringLiteral("%1 gibt es nicht mehr.").arg(side->name);
    if (!gone.isEmpty())
        setWindowTitle(windowTitle() + QStringLiteral(" – ") + gone.join(' '));
    m_distance->setText(!gone.isEmpty() ? gone.join(' ')
                                        : QStringLiteral("Abstand der Paletten: %1 – %2")
                                              .arg(number(m_match.distance),
                                                   AlmostSame(m_match) && !first.swatches.empty()
                                                       ? QStringLiteral("fast gleich")
                                                       : QStringLiteral("verschieden")));
    m_pairs->clear();
    m_pairs->setColumnCount(3);
    m_pairs->setHorizontalHeaderLabels({first.name, second.name, QStringLiteral("Abstand")});
    m_pairs->setRowCount(int(m_match.pairs.size()));
    // The rows in the order chosen: by the first palette's colours, then
    // by the second's for colours without a partner.
    std::vector<int> rank(m_match.pairs.size());
    {
        const std::vector<OkLab> firstLab = lab(first);
        const std::vector<OkLab> secondLab = lab(second);
        std::vector<int> firstAt(firstLab.size()), secondAt(secondLab.size());
        const std::vector<int> firstOrder = OrderedPlaces(firstLab, m_order);
        const std::vector<int> secondOrder = OrderedPlaces(secondLab, m_order);
        for (std::size_t i = 0; i < firstOrder.size(); ++i)
            firstAt[std::size_t(firstOrder[i])] = int(i);
        for (std::size_t i = 0; i < secondOrder.size(); ++i)
            secondAt[std::size_t(secondOrder[i])] = int(i);
        std::vector<std::pair<std::pair<int, int>, int>> keyed;
        for (std::size_t i = 0; i < m_match.pairs.size(); ++i) {
            const ColourPair& pair = m_match.pairs[i];
            keyed.push_back({pair.first >= 0 ? std::pair{0, firstAt[std::size_t(pair.first)]}
                                             : std::pair{1, secondAt[std::size_t(pair.second)]},
                             int(i)});
        }
        if (m_order != ColourOrder::Stored)
            std::stable_sort(keyed.begin(), keyed.end());
        for (std::size_t i = 0; i < keyed.size(); ++i)
            rank[i] = keyed[i].second;
    }
    for (int row = 0; row < int(m_match.pairs.size()); ++row) {
        const ColourPair& pair = m_match.pairs[std::size_t(rank[std::size_t(row)])];
        const auto cell = [](const Side& side, int at) -> std::pair<QTableWidgetItem*, QString> {
            if (at < 0)
                return {new QTableWidgetItem(QStringLiteral("ohne Partner")), QString()};
            const Swatch& swatch = side.swatches[std::size_t(at)];
            const QString text =
                QStringLiteral("Farbe %1  %2").arg(swatch.slot).arg(hexOf(swatch.colour));
            return {new QTableWidgetItem(squareOf(swatch.colour), text),
                    QStringLiteral("Farbe %1 von %2 (%3)")
                        .arg(swatch.slot)
                        .arg(side.name, hexOf(swatch.colour))};
        };
        auto [left, leftWords] = cell(first, pair.first);
        auto [right, rightWords] = cell(second, pair.second);
        const bool matched = pair.first >= 0 && pair.second >= 0;
        auto* distance =
            new QTableWidgetItem(matched ? number(pair.distance) : QStringLiteral("–"));
        distance->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Each cell says the whole pair to a screen reader.
        const QString words = matched ? QStringLiteral("%1 und %2: Abstand %3")
                                            .arg(leftWords, rightWords, number(pair.distance))
                                      : QStringLiteral("%1 ohne Partner")
                                            .arg(leftWords.isEmpty() ? rightWords : leftWords);
        for (QTableWidgetItem* item : {left, right, distance}) {
            item->setData(Qt::AccessibleTextRole, words);
            item->setToolTip(words);
        }
        m_pairs->setItem(row, 0, left);
        m_pairs->setItem(row, 1, right);
        m_pairs->setItem(row, 2, distance);
    }
    m_pairs->resizeColumnsToContents();
}

void CompareWindow::SetColourOrder(ColourOrder order) {
    if (order == m_order)
        return;
    m_order = order;
    if (m_pairs->rowCount() > 0)
        Show(m_first, m_second);
}

QString CompareWindow::PairsText() const {
    QString text;
    for (const ColourPair& pair : m_match.pairs)
        if (pair.first >= 0 && pair.second >= 0)
            text += QStringLiteral("%1\t%2\t%3\n")
                        .arg(hexOf(m_first.swatches[std::size_t(pair.first)].colour),
                             hexOf(m_second.swatches[std::size_t(pair.second)].colour),
                             number(pair.distance));
    return text;
}
