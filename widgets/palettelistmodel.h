#pragma once

#include <QAbstractListModel>
#include <QByteArray>

#include "platform/dirsearch.h"

// The entries of the palette list: file names as the file system's bytes,
// shown as text. Keeps the bytes so that any name opens again, and makes the
// text only for the rows that are drawn.
class PaletteListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit PaletteListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void setNames(NameList names);
    const NameList& names() const { return m_names; }
    void clear() { setNames({}); }
    int count() const { return static_cast<int>(m_names.size()); }
    QByteArray name(int row) const {
        return m_names.at(static_cast<std::size_t>(row)).toByteArray();
    }
    QString text(int row) const;
    // The row of the entry of exactly that name, or -1.
    int find(QByteArrayView name) const;
    // Adds the name where the sort puts it, or takes the row away.
    void insertName(QByteArrayView name);
    void removeName(int row);

    // The first row from the top whose text starts with prefix, letter case
    // ignored; -1 when none does.
    int findPrefix(const QString& prefix) const;

private:
    NameList m_names;
};
