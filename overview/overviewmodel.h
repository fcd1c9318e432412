#pragma once

#include "overview/overviewfind.h"
#include "overview/overviewreader.h"
#include "overview/overviewrows.h"
#include "platform/readlane.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Favourites;

// Every palette of the listed folder as the overview's rows: the rows and
// their colours (OverviewRows), read beside the window's thread
// (OverviewReader), narrowed and ordered by the search and the sort
// (Arrange). It hears of the folder only through its calls, each a batch:
// another folder, the folder listed again, names added and removed, files
// changed. Whatever a view can still ask for lives until the change that
// takes it away has told the views.
class OverviewModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit OverviewModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The folder's palette names, sorted as the list sorts them: another
    // folder starts afresh; the same folder keeps what was read of the
    // names that stay.
    void SetFolder(const QByteArray& folder, const NameList& names);
    // Names taken away from and added to the folder.
    void UpdateNames(const QList<QByteArray>& removed, const QList<QByteArray>& added);
    // These files may have changed; any may have.
    void FilesChanged(const QList<QByteArray>& names);
    void AllChanged();
    // Reading goes on only while the overview is open.
    void SetReading(bool reading);
    // The rows in view: they are read first (within a frame).
    void SetRowsInView(int first, int last);

    void SetQuery(const QString& text);
    const OverviewQuery& Query() const { return m_query; }
    void SetSort(OverviewSort sort);
    OverviewSort Sort() const { return m_order.sort; }
    // The vision the strips are shown as, and a sort by distinguishability
    // judges for.
    void SetVision(const Vision& vision);
    // The size of the marks a sort by distinguishability judges for.
    void SetMarkSize(MarkSize size);
    const Vision& SeenAs() const { return m_order.vision; }
    // What the sort ranks a row by, where it says something: the distance to
    // the palette compared with ("Abstand 0,12"), the share of pairs that
    // reach AA ("83 % lesbar"); empty otherwise.
    QString SortFigure(int row) const;

    // The order the strips show each palette's colours in.
    void SetColourOrder(ColourOrder order);
    ColourOrder ColoursOrdered() const { return m_colourOrder; }
    // The palette a sort by likeness compares with (the main window's);
    // an empty name for none.
    void SetLike(const QByteArray& name, const LabPalette& colours);
    // Where the stars come from; told again when they changed.
    void SetFavourites(const Favourites* marks);
    void FavouritesChanged();
    void SetFavouritesOnly(bool only);
    void SetFavouritesFirst(bool first);
    bool FavouritesOnly() const { return m_order.favouritesOnly; }
    // Only the editor's palettes (.qvp), not the other formats' files.
    void SetEditorOnly(bool only);
    bool EditorOnly() const { return m_order.editorOnly; }
    bool FavouritesFirst() const { return m_order.favouritesFirst; }
    // Only the palettes almost the same as another, group by group; found
    // again as reading brings news (at most every quarter second).
    // The groups are found beside the window's thread on a snapshot of the
    // rows; Grouping() while the latest search has not come back.
    void SetDuplicates(bool on);
    bool Duplicates() const { return m_duplicates; }
    int Groups() const { return static_cast<int>(m_groups.size()); }
    bool Grouping() const { return m_groupsAsked != m_groupsTaken; }
    // How far the latest search has got (0 to 100), and why it failed
    // (empty when it did not).
    int GroupingPercent() const;
    QString GroupingFailed() const { return m_groupsFailed; }

    QByteArray Folder() const { return m_folder; }
    // The folders of the collection, by which rows show their places.
    void SetPlaces(const CollectionPlaces& places) { m_rows.SetPlaces(places); }
    // The rows listed (a file whose ending says nothing, once read as a palette).
    int Total() const;
    QByteArray NameAt(int row) const;
    int RowOf(QByteArrayView name) const; // -1 when not shown
    const OverviewRows& Rows() const { return m_rows; }
    bool AllRead() const;
    const OverviewReader& Reader() const { return m_reader; }
    // What a row shows; valid until the next change of the rows.
    const ShownRow& At(int row) const { return m_shown[static_cast<std::size_t>(row)]; }

signals:
    // The rows shown, or how many there are in all, changed.
    void CountChanged();

private:
    // Where the search found a colour of the row, and how.
    QString foundWords(const ShownRow& shown) const;
    // One change of the rows, told to the views as a change of layout: the
    // rows that stay keep their current row and selection; rows taken away
    // live until the views have been told.
    void relayout(const std::function<OverviewRows::Removed()>& change);
    void arrange();
    void readMore();
    void readRowsInView();
    std::pair<int, int> rowsInView() const; // first and last, within the rows
    void wantRowsInView(std::vector<OverviewReader::Wanted>& wanted) const;
    OverviewReader::Wanted wantedOf(const OverviewRow& row) const;
    void takeIn(std::vector<OverviewReader::Answer>& answers);
    void markFavourites();
    void dropFromGroups(const OverviewRows::Removed& removed);
    void regroup();
    void takeGroups(std::uint64_t generation, const std::vector<std::vector<QByteArray>>& groups);
    void failGroups(std::uint64_t generation, const QString& reason);

    QByteArray m_folder;
    OverviewRows m_rows;
    OverviewReader m_reader;
    std::vector<ShownRow> m_shown;
    OverviewQuery m_query;
    QString m_queryText;
    OverviewOrder m_order;
    AlikeReference m_like;
    std::uint64_t m_likeGeneration = 0;
    const Favourites* m_favourites = nullptr;
    bool m_duplicates = false;
    ColourOrder m_colourOrder = ColourOrder::Stored;
    AlikeGroups m_groups;
    QTimer m_regroup;
    ReadLane m_grouper; // one search at a time; the newest ask waits
    std::uint64_t m_groupsAsked = 0;
    std::uint64_t m_groupsTaken = 0;
    std::shared_ptr<std::atomic<int>> m_groupsPercent; // written by the search
    QTimer m_groupsProgress;                           // tells the count line how far it got
    QString m_groupsFailed;
    bool m_reading = false;
    QTimer m_inViewTimer;
    int m_inViewFirst = 0;
    int m_inViewLast = -1;
};
