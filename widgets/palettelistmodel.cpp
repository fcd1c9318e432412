#include "widgets/palettelistmodel.h"

#include <QFile>

PaletteListModel::PaletteListModel(QObject* parent) : QAbstractListModel(parent) {}

int PaletteListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant PaletteListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count() || role != Qt::DisplayRole)
        return {};
    return text(index.row());
}

void PaletteListModel::setNames(NameList names) {
    beginResetModel();
    m_names = std::move(names);
    endResetModel();
}

QString PaletteListModel::text(int row) const {
    return QFile::decodeName(name(row));
}

int PaletteListModel::findPrefix(const QString& prefix) const {
    for (int row = 0; row < count(); ++row)
        if (text(row).startsWith(prefix, Qt::CaseInsensitive))
            return row;
    return -1;
}

int PaletteListModel::find(QByteArrayView name) const {
    const std::optional<std::size_t> row = m_names.find(name);
    return row ? static_cast<int>(*row) : -1;
}

void PaletteListModel::insertName(QByteArrayView name) {
    const int row = static_cast<int>(m_names.insertionPoint(name));
    beginInsertRows(QModelIndex(), row, row);
    m_names.insertSorted(name);
    endInsertRows();
}

void PaletteListModel::removeName(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    m_names.removeAt(static_cast<std::size_t>(row));
    endRemoveRows();
}
