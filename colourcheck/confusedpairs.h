#pragma once

#include "colour/palettejudgement.h"

#include <QAbstractTableModel>
#include <QString>

#include <functional>
#include <vector>

// The confused pairs of a palette too long for a matrix, worst first: the
// two colours, their difference as the vision sees them, their contrast
// and the plan's suggestion, a row a pair. Each row's words for screen
// readers name all of it.
class ConfusedPairs : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Pair, Distance, Contrast, Suggestion, kColumns };
    // The suggestion's words for a pair, as the window has them now.
    using Words = std::function<QString(int first, int second)>;

    explicit ConfusedPairs(QObject* parent);

    // The pairs and the colours they are of (by slot), as seen under the vision.
    void Set(std::vector<PairVerdict> pairs, std::vector<Swatch> seen, Words suggestion);
    // The suggestions changed (the plan came): the last column again.
    void SuggestionsChanged();
    // A row's words, as screen readers hear it.
    QString RowText(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString cellText(int row, int column) const;
    QRgb seenColour(int slot) const;

    std::vector<PairVerdict> m_pairs;
    std::vector<Swatch> m_seen;
    Words m_suggestion;
};
