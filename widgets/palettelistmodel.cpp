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
    for (std::size_t row = 0; row < m_names.size(); ++row)
        if (m_names.at(row) == name)
            return static_cast<int>(row);
    return -1;
}
