#pragma once

#include "palette/colourdistance.h"
#include "palette/paletteformat.h"
#include "platform/readlane.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRgb>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class PaletteListModel;

// Every palette of the listed folder for the overview: one row each, in the
// list's order, with its 16 slots once read. Palettes are read beside the
// window's thread, the rows in view first, and kept while their file stays
// the same (size, time, identity). A search narrows the rows: text by name
// (letter case and accents ignored), a colour ("#RRGGBB", "#RGB") to the
// palettes holding it or one close to it, nearest first.
class OverviewModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class State { Unread, Read, Unreadable };

    explicit OverviewModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The folder's palettes as the list has them now. Palettes read before
    // stay where their names stay.
    void SetNames(const QByteArray& folder, const PaletteListModel& list);
    // These files may have changed: each is looked at again.
    void FilesChanged(const QList<QByteArray>& names);
    // Anything may have changed: every file is looked at again.
    void AllChanged();
    // Narrows the rows to what the text finds.
    void SetQuery(const QString& text);
    // The rows in view: they are read first.
    void SetRowsInView(int first, int last);

    int Total() const { return static_cast<int>(m_entries.size()); }
    QByteArray NameAt(int row) const;
    int RowOf(const QByteArray& name) const; // -1 when not shown
    bool AllRead() const;
    // What the row's strip shows.
    struct RowPalette {
        State state;
        const std::array<QRgb, PaletteSlots>* colours;
        std::uint16_t inUse; // a bit a slot
        int match;           // the slot a colour search matched, 0 for none
    };
    RowPalette PaletteAt(int row) const;

signals:
    // The rows shown, or how many there are in all, changed.
    void CountChanged();

private:
    // What tells that a file stays the same.
    struct FileKey {
        std::uint64_t device = 0;
        std::uint64_t node = 0;
        std::int64_t size = -1;
        std::int64_t changed = 0;
        bool operator==(const FileKey&) const = default;
    };
    struct Entry {
        QByteArray name;
        QString text;
        QString folded;
        State state = State::Unread;
        bool stale = false; // read, but its file may have changed
        FileKey key;
        std::array<QRgb, PaletteSlots> colours{};
        std::array<OkLab, PaletteSlots> lab{};
        Palette palette{};
        std::uint16_t inUse = 0; // a bit a slot
        int match = 0;
    };
    struct Read {
        QByteArray name;
        FileKey key;
        bool readable = false;
        bool unchanged = false; // the key as before: the palette kept
        Palette palette{};
    };

    void readMore();
    void takeIn(const std::vector<Read>& reads);
    void relayout(const std::function<void()>& change);
    void refilter();
    static FileKey keyOf(const QByteArray& path);

    QByteArray m_folder;
    std::vector<Entry> m_entries;
    QHash<QByteArray, int> m_index; // entry of a name
    std::vector<int> m_rows;        // entries shown, in order
    std::vector<int> m_rowOf;       // shown row of an entry, -1 for none
    QString m_query;
    int m_inViewFirst = 0;
    int m_inViewLast = -1;
    ReadLane m_lane;
    std::uint64_t m_generation = 0; // a new folder drops reads of the old one
};
