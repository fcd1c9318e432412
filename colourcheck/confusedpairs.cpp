#include "colourcheck/confusedpairs.h"

#include <QColor>
#include <QLocale>
#include <QPainter>
#include <QPixmap>

namespace {

QString number(double value, int decimals) {
    return QLocale(QLocale::German).toString(value, 'f', decimals);
}

} // namespace

ConfusedPairs::ConfusedPairs(QObject* parent) : QAbstractTableModel(parent) {}

void ConfusedPairs::Set(std::vector<PairVerdict> pairs, std::vector<Swatch> seen,
                        Words suggestion) {
    beginResetModel();
    m_pairs = std::move(pairs);
    m_seen = std::move(seen);
    m_suggestion = std::move(suggestion);
    endResetModel();
}

void ConfusedPairs::SuggestionsChanged() {
    if (!m_pairs.empty())
        emit dataChanged(index(0, Suggestion), index(rowCount() - 1, Suggestion));
}

int ConfusedPairs::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_pairs.size());
}

int ConfusedPairs::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QRgb ConfusedPairs::seenColour(int slot) const {
    for (const Swatch& swatch : m_seen)
        if (swatch.slot == slot)
            return swatch.colour;
    return 0;
}

QString ConfusedPairs::cellText(int row, int column) const {
    const PairVerdict& pair = m_pairs[std::size_t(row)];
    switch (column) {
    case Pair:
        return QStringLiteral("%1 und %2").arg(pair.first).arg(pair.second);
    case Distance:
        return number(pair.seenDistance, 1);
    case Contrast:
        return number(ShownRatio(pair.ratio), 1) + QStringLiteral(" : 1");
    case Suggestion:
        return m_suggestion ? m_suggestion(pair.first, pair.second) : QString();
    default:
        return {};
    }
}

QString ConfusedPairs::RowText(int row) const {
    if (row < 0 || row >= rowCount())
        return {};
    return QStringLiteral("Farbe %1: Abstand %2, Kontrast %3; %4")
        .arg(cellText(row, Pair), cellText(row, Distance), cellText(row, Contrast),
             cellText(row, Suggestion));
}

QVariant ConfusedPairs::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return RowText(index.row());
    case Qt::DecorationRole: {
        if (index.column() != Pair)
            return {};
        // The two colours as seen, side by side.
        const PairVerdict& pair = m_pairs[std::size_t(index.row())];
        QPixmap both(24, 12);
        both.fill(QColor(seenColour(pair.first)));
        QPainter painter(&both);
        painter.fillRect(12, 0, 12, 12, QColor(seenColour(pair.second)));
        painter.setPen(QColor(0x80, 0x80, 0x80)); // white shows on a light row too
        painter.drawRect(0, 0, 23, 11);
        return both;
    }
    default:
        return {};
    }
}

QVariant ConfusedPairs::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Pair:
        return QStringLiteral("Farben");
    case Distance:
        return QStringLiteral("Abstand");
    case Contrast:
        return QStringLiteral("Kontrast");
    case Suggestion:
        return QStringLiteral("Vorschlag");
    default:
        return {};
    }
}
