/*
 * Presents the collection's rows to Qt's views as a flat list and keeps that list in step with
 * names, files, search and sort. New names and changed files lead to readMore, which asks the
 * reader for the rows that want reading; the answers come back to takeIn, which draws rows again
 * or reorders them. A new order goes through relayout, or through a model reset for another
 * folder, and both end in arrange, which writes each row's place into shownAt. Almost equal
 * palettes are searched for beside the window's thread, and numbered requests keep outdated
 * results out.
 */
#include "overview/overviewmodel.h"

#include "collection/collectionnames.h"
#include "colour/palettejudgement.h"
#include "colour/palettematch.h"
#include "palette/palettetext.h"
#include "platform/color.h"
#include "settings/favourites.h"

#include <QColor>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <new>

OverviewModel::OverviewModel(QObject* parent)
    : QAbstractListModel(parent),
      m_reader([this](std::vector<OverviewReader::Answer>& answers) { takeIn(answers); }, this) {
    // takeIn does not start this timer again while it runs, so a steady flow of answers cannot put
    // the search off: it comes 250 ms after the first of them.
    m_regroup.setSingleShot(true);
    m_regroup.setInterval(250);
    connect(&m_regroup, &QTimer::timeout, this, [this] { regroup(); });
    // This one repeats while a search runs, so that its progress is shown, and stops itself at the
    // first tick after the search is over.
    m_groupsProgress.setInterval(200);
    connect(&m_groupsProgress, &QTimer::timeout, this, [this] {
        if (Grouping())
            emit CountChanged();
        else
            m_groupsProgress.stop();
    });
    m_inViewTimer.setSingleShot(true);
    m_inViewTimer.setInterval(16); // a frame
    connect(&m_inViewTimer, &QTimer::timeout, this, [this] { readRowsInView(); });
}

// A valid parent is a row of the list, and rows have no children.
int OverviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

QByteArray OverviewModel::NameAt(int row) const {
    if (row < 0 || row >= rowCount())
        return {};
    return At(row).row->name;
}

// -1 stands both for a name not known and for a row that the search or a filter leaves out at
// present.
int OverviewModel::RowOf(QByteArrayView name) const {
    const OverviewRow* row = m_rows.Find(name);
    return row ? row->shownAt : -1;
}

// Counts the listed rows of the whole collection, also those that the search does not find.
int OverviewModel::Total() const {
    int listed = 0;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        listed += m_rows.at(i).Listed() ? 1 : 0;
    return listed;
}

bool OverviewModel::AllRead() const {
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).WantsReading())
            return false;
    return true;
}

QString OverviewModel::SortFigure(int index) const {
    if (index < 0 || index >= rowCount())
        return {};
    const OverviewRow& row = *At(index).row;
    // A colour search orders nearest first, duplicates by group: no sort to show.
    if (row.state != OverviewRow::State::Read || m_query.kind == OverviewQuery::Kind::Colour ||
        m_query.kind == OverviewQuery::Kind::NoColour || m_order.duplicates)
        return {};
    const QLocale german(QLocale::German);
    switch (m_order.sort) {
    case OverviewSort::Alike:
        // The palette compared with gets no figure, as its distance would be to itself.
        if (m_order.like == nullptr || row.name == m_order.like->name || row.Count() == 0)
            return {};
        return QStringLiteral("Abstand ") + german.toString(row.Alike(*m_order.like), 'f', 2);
    case OverviewSort::Readable:
        if (row.Count() < 2)
            return {};
        // A share of 0.756 reads "76 % lesbar". The second percent sign has no digit after it, so
        // arg leaves it as it is.
        return QStringLiteral("%1 % lesbar").arg(std::lround(ReadableShare(row) * 100));
    default:
        return {};
    }
}

QVariant OverviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ShownRow& shown = At(index.row());
    const OverviewRow& row = *shown.row;
    switch (role) {
    case Qt::DisplayRole:
        return row.text;
    case Qt::ToolTipRole: {
        QString tip = row.text;
        // Sorted by how well its colours are told apart: judged over the
        // first ones only, and it says so.
        if (m_order.sort == OverviewSort::Distinguishable && row.swatches.size() > kMostJudged)
            tip += QStringLiteral("\nUnterscheidbarkeit nach den ersten %1 von %2 Farben")
                       .arg(kMostJudged)
                       .arg(row.swatches.size());
        if (shown.match > 0)
            tip += QStringLiteral("\n") + foundWords(shown);
        if (const QString figure = SortFigure(index.row()); !figure.isEmpty())
            tip += QStringLiteral("\n") + figure;
        return tip;
    }
    case Qt::AccessibleTextRole: {
        // Where it lies, then its name: "DawnBringer/db16".
        QString name =
            QFile::decodeName(FolderPart(row.Place()).toByteArray()) + PaletteName(row.Place());
        if (row.favourite)
            name += QStringLiteral(", Favorit");
        if (shown.group > 0)
            name += QStringLiteral(", Gruppe %1 von %2").arg(shown.group).arg(m_groups.size());
        if (row.state == OverviewRow::State::Unreadable)
            return row.reason.empty() ? QStringLiteral("%1, nicht lesbar").arg(name)
                                      : QStringLiteral("%1, nicht lesbar: %2")
                                            .arg(name, QString::fromStdString(row.reason));
        // Nothing is known of the colours yet, so no count is told.
        if (row.state == OverviewRow::State::Unread)
            return name;
        const int count = row.Count();
        QString format = row.other ? QStringLiteral(", %1").arg(FormatMark(row)) : QString();
        if (const QString figure = SortFigure(index.row()); !figure.isEmpty())
            format += QStringLiteral(", ") + figure;
        return count == 1 ? QStringLiteral("%1%2, 1 Farbe").arg(name, format)
                          : QStringLiteral("%1%2, %3 Farben").arg(name, format).arg(count);
    }
    case Qt::AccessibleDescriptionRole: {
        QStringList parts;
        if (shown.match > 0)
            parts << foundWords(shown);
        // The strip's colours; of a long palette, the first 15 as it shows them.
        const std::size_t told = row.swatches.size() > std::size_t(PaletteSlots)
                                     ? std::size_t(PaletteSlots - 1)
                                     : row.swatches.size();
        // The number told is the swatch's own slot, which need not be its position in this list.
        for (std::size_t i = 0; i < told; ++i)
            parts << QStringLiteral("Farbe %1: %2")
                         .arg(row.swatches[i].slot)
                         .arg(ColourDescription(FromQColor(QColor(row.swatches[i].colour))));
        // A palette of 16 colours is told in full; one of 20 tells 15 and then "und 5 weitere".
        if (told < row.swatches.size())
            parts << QStringLiteral("und %1 weitere").arg(row.swatches.size() - told);
        return parts.join(QStringLiteral("; "));
    }
    default:
        return {};
    }
}

// Called only for rows with a match above 0.
QString OverviewModel::foundWords(const ShownRow& shown) const {
    const OverviewRow& row = *shown.row;
    QString words =
        PlaceOfColour(row, shown.match) +
        (shown.exact ? QStringLiteral(" genau gefunden") : QStringLiteral(" ähnlich gefunden"));
    // The colour found takes the strip's last field, so one colour fewer is left unshown: where
    // MoreThanStrip gives 25, the text says +24.
    if (FoundBeyondStrip(row, shown.match, m_colourOrder))
        words += QStringLiteral(", im letzten Feld gezeigt; +%1 nicht gezeigt")
                     .arg(MoreThanStrip(row) - 1);
    return words;
}

void OverviewModel::SetFolder(const QByteArray& folder, const NameList& names) {
    // The same folder listed again goes through relayout, so that selection and current row stay
    // on their palettes; a reset would lose them.
    if (folder == m_folder) {
        relayout([&] {
            OverviewRows::Removed removed = m_rows.Replace(names);
            markFavourites();
            return removed;
        });
    } else {
        // Another folder: nothing of the old one stays, nor any read of it.
        beginResetModel();
        m_folder = folder;
        m_reader.Forget();
        // The groups point at rows, so they are emptied before Reset takes those rows out.
        m_groups.clear();
        m_groupsTaken = m_groupsAsked; // a search of the old folder goes nowhere
        // Held until the end of this block although it is not used again: m_shown still points at
        // the old rows, and arrange writes to them before it builds the new list.
        const OverviewRows::Removed removed = m_rows.Reset(names);
        markFavourites();
        arrange();
        endResetModel();
        emit CountChanged();
    }
    // Comes after the new order is made, since readMore goes by the places in shownAt to put the
    // rows in view first.
    readMore();
}

void OverviewModel::UpdateNames(const QList<QByteArray>& removed, const QList<QByteArray>& added) {
    relayout([&] {
        OverviewRows::Removed gone = m_rows.Update(removed, added);
        markFavourites();
        return gone;
    });
    readMore();
}

// Marking a file as changed moves no row. Whether the order changes is decided in takeIn, once the
// file has been read again.
void OverviewModel::FilesChanged(const QList<QByteArray>& names) {
    m_rows.MarkChanged(names);
    readMore();
}

void OverviewModel::AllChanged() {
    m_rows.MarkAllChanged();
    readMore();
}

// Switching off goes through readMore as well, which then hands the reader an empty list.
void OverviewModel::SetReading(bool reading) {
    m_reading = reading;
    readMore();
}

// The bounds are kept as given, even if they lie outside the list; rowsInView cuts them to it when
// they are used. A running timer is left alone, because starting it anew at each step would hold
// reading back until the scrolling stops.
void OverviewModel::SetRowsInView(int first, int last) {
    m_inViewFirst = first;
    m_inViewLast = last;
    // Scrolling: the rows in view go before what waits, at most once a
    // frame, without the whole list built anew at each step.
    if (!m_inViewTimer.isActive())
        m_inViewTimer.start();
}

void OverviewModel::readRowsInView() {
    if (!m_reading)
        return;
    std::vector<OverviewReader::Wanted> wanted;
    wantRowsInView(wanted);
    // An empty request is not sent, as every row in view has been read already.
    if (!wanted.empty())
        m_reader.ReadFirst(std::move(wanted));
}

// The range may be empty: without rows it is 0 to -1. The loop over it then does nothing, and in
// readMore each row counts as out of view, so none is missed.
std::pair<int, int> OverviewModel::rowsInView() const {
    return {std::max(0, m_inViewFirst), std::min(m_inViewLast, rowCount() - 1)};
}

void OverviewModel::wantRowsInView(std::vector<OverviewReader::Wanted>& wanted) const {
    const auto [first, last] = rowsInView();
    for (int row = first; row <= last; ++row)
        if (const OverviewRow& shown = *At(row).row; shown.WantsReading())
            wanted.push_back(wantedOf(shown));
}

void OverviewModel::SetColourOrder(ColourOrder order) {
    if (order == m_colourOrder)
        return;
    m_colourOrder = order;
    // Only the strips change, not the order of the rows, so the indexes stay valid. An empty list
    // has no last row to name, hence the test.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1)); // the strips drawn anew
}

void OverviewModel::SetQuery(const QString& text) {
    if (text == m_queryText)
        return;
    // The text is kept as typed beside the parsed query, so setting the same text again costs no
    // new order.
    m_queryText = text;
    m_query = OverviewQuery::Parse(text);
    relayout([] { return OverviewRows::Removed(); });
}

void OverviewModel::SetSort(OverviewSort sort) {
    if (sort == m_order.sort)
        return;
    m_order.sort = sort;
    relayout([] { return OverviewRows::Removed(); });
}

void OverviewModel::SetLike(const QByteArray& name, const LabPalette& colours) {
    // Each call raises the generation, even for the same name. Distances that rows keep from an
    // earlier reference no longer match it and are worked out again.
    m_like = {name, colours, ++m_likeGeneration};
    // Points at the member, so the reference lives as long as the model. An empty name means
    // nothing to compare with, and the sort by likeness then leaves the list's order.
    m_order.like = name.isEmpty() ? nullptr : &m_like;
    if (m_order.sort == OverviewSort::Alike)
        relayout([] { return OverviewRows::Removed(); });
}

void OverviewModel::SetFavourites(const Favourites* marks) {
    m_favourites = marks;
    FavouritesChanged();
}

void OverviewModel::FavouritesChanged() {
    // The marks are set inside the change, so that they are there when arrange filters by them or
    // moves them to the front.
    relayout([this] {
        markFavourites();
        return OverviewRows::Removed();
    });
}

// Runs after each change of the names too, because rows that have just come in carry no mark of
// their own yet.
void OverviewModel::markFavourites() {
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        OverviewRow& row = m_rows.at(i);
        if (!m_favourites) {
            row.favourite = false;
            continue;
        }
        // Kept per folder: a row of another folder by that folder's marks.
        const FileLocation at = LocationInCollection(m_folder, row.name);
        row.favourite = m_favourites->Contains(at.folder, at.file);
    }
}

void OverviewModel::SetFavouritesOnly(bool only) {
    if (only == m_order.favouritesOnly)
        return;
    m_order.favouritesOnly = only;
    relayout([] { return OverviewRows::Removed(); });
}

void OverviewModel::SetFavouritesFirst(bool first) {
    if (first == m_order.favouritesFirst)
        return;
    m_order.favouritesFirst = first;
    relayout([] { return OverviewRows::Removed(); });
}

void OverviewModel::SetEditorOnly(bool only) {
    if (only == m_order.editorOnly)
        return;
    m_order.editorOnly = only;
    if (m_duplicates) {
        m_groupsTaken = m_groupsAsked; // found among other rows
        // The groups found under the old filter go at once, and the list stays empty until
        // regroup's answer arrives.
        relayout([this] {
            m_groups.clear();
            return OverviewRows::Removed();
        });
        regroup();
    } else {
        relayout([] { return OverviewRows::Removed(); });
    }
}

void OverviewModel::SetDuplicates(bool on) {
    if (on == m_duplicates)
        return;
    m_duplicates = on;
    // A search still waiting for its timer is not needed: regroup is called below, and returns at
    // once when the duplicates are switched off.
    m_regroup.stop();
    m_groupsTaken = m_groupsAsked; // a search under way is no longer wanted
    // arrange takes the groups as the list whenever m_duplicates is set. Switched on, the list is
    // therefore empty at first; switched off, search and sort are back at once.
    relayout([this] {
        m_groups.clear();
        return OverviewRows::Removed();
    });
    regroup();
}

void OverviewModel::regroup() {
    if (!m_duplicates)
        return;
    // The rows' colours as they are now, searched beside the window's
    // thread: a large collection of related palettes takes a while.
    AlikeCandidates candidates = AlikeCandidatesOf(m_rows, m_order.editorOnly);
    std::vector<QByteArray> names; // the rows themselves stay here
    for (const OverviewRow* row : candidates.rows)
        names.push_back(row->name);
    std::vector<LabPalette> palettes = std::move(candidates.palettes);
    // Each search gets its own number, which comes back with its result and tells takeGroups
    // whether it is still wanted.
    const std::uint64_t generation = ++m_groupsAsked;
    m_groupsFailed.clear();
    // Shared by the search, which writes it, and the model, which reads it, so it lives until both
    // let go. Each search gets a counter of its own, so an older one still running cannot disturb
    // the new figure.
    auto percent = std::make_shared<std::atomic<int>>(0);
    m_groupsPercent = percent;
    m_groupsProgress.start();
    emit CountChanged(); // searching
    // The work uses only what it carries along: names, colours and counter. The model is touched
    // by the function it returns, not by the search itself, since rows may come and go meanwhile.
    m_grouper.Ask(
        [this, generation, percent, names = std::move(names),
         palettes = std::move(palettes)](std::atomic<std::uint64_t>&) -> ReadLane::Delivery {
            std::vector<std::vector<QByteArray>> groups;
            // A failure is turned into a delivery like any result, so the user is told the reason.
            // bad_alloc has to be caught first, because it is a std::exception as well.
            try {
                for (const std::vector<std::size_t>& group :
                     AlmostSameGroups(palettes, percent.get())) {
                    groups.emplace_back();
                    for (const std::size_t member : group)
                        groups.back().push_back(names[member]);
                }
            } catch (const std::bad_alloc&) {
                return [this, generation] {
                    failGroups(generation, QStringLiteral("zu wenig Arbeitsspeicher"));
                };
            } catch (const std::exception& error) {
                return [this, generation, what = QString::fromLocal8Bit(error.what())] {
                    failGroups(generation, what);
                };
            }
            return
                [this, generation, groups = std::move(groups)] { takeGroups(generation, groups); };
        },
        ReadLane::Order::AfterRunning, ReadLane::kWhileItGetsOn);
}

// Relaxed order is enough, as the number is only shown and no other data depends on it. Before the
// first search there is no counter, and the answer is 0.
int OverviewModel::GroupingPercent() const {
    return m_groupsPercent ? m_groupsPercent->load(std::memory_order_relaxed) : 0;
}

void OverviewModel::failGroups(std::uint64_t generation, const QString& reason) {
    // The same test as in takeGroups: a failure of a search no longer wanted must not clear what a
    // newer one found.
    if (!m_duplicates || generation <= m_groupsTaken)
        return;
    m_groupsTaken = generation;
    m_groupsFailed = reason;
    m_groupsProgress.stop();
    // Groups of an earlier search would otherwise stay in the list beside the failure.
    relayout([this] {
        m_groups.clear();
        return OverviewRows::Removed();
    });
}

void OverviewModel::takeGroups(std::uint64_t generation,
                               const std::vector<std::vector<QByteArray>>& groups) {
    // Say search 3 runs while duplicates are switched off and on again: m_groupsTaken becomes 3
    // and the new search gets 4. The answer to 3 is then dropped, the answer to 4 taken.
    if (!m_duplicates || generation <= m_groupsTaken)
        return; // asked before the search was switched off, or an older one
    m_groupsTaken = generation;
    m_groupsProgress.stop();
    relayout([&] {
        // By name: rows taken away meanwhile are in no group.
        m_groups.clear();
        for (const std::vector<QByteArray>& names : groups) {
            std::vector<const OverviewRow*> group;
            for (const QByteArray& name : names)
                if (const OverviewRow* row = m_rows.Find(name))
                    group.push_back(row);
            // Of a pair whose one row has gone meanwhile, a single row is left, and that is no
            // duplicate.
            if (group.size() >= 2)
                m_groups.push_back(std::move(group));
        }
        return OverviewRows::Removed();
    });
}

void OverviewModel::dropFromGroups(const OverviewRows::Removed& removed) {
    // Rows taken away leave their groups before they go; a group of one is
    // none.
    if (removed.empty() || m_groups.empty())
        return;
    for (auto& group : m_groups)
        std::erase_if(group, [&](const OverviewRow* row) {
            // Rows are compared by address, which works because the removed ones are still held by
            // the caller.
            return std::any_of(removed.begin(), removed.end(),
                               [row](const auto& gone) { return gone.get() == row; });
        });
    std::erase_if(m_groups, [](const auto& group) { return group.size() < 2; });
}

void OverviewModel::SetVision(const Vision& vision) {
    if (vision == m_order.vision)
        return;
    m_order.vision = vision;
    // Only this sort judges by the vision, so only here can rows change places. relayout makes the
    // views draw anew by itself; the other sorts need the signal below.
    if (m_order.sort == OverviewSort::Distinguishable)
        relayout([] { return OverviewRows::Removed(); });
    else if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1)); // the strips as seen now
}

void OverviewModel::SetMarkSize(MarkSize size) {
    if (size == m_order.size)
        return;
    m_order.size = size;
    // The size counts only in judging, not in drawing, so with any other sort there is nothing to
    // do.
    if (m_order.sort == OverviewSort::Distinguishable)
        relayout([] { return OverviewRows::Removed(); });
}

// Runs the change and builds the new order while the views' persistent indexes, such as the
// selection, stay on their palettes. Any change of the rows or of what orders them must happen
// inside the change passed in, after the first signal and after the old places are noted.
void OverviewModel::relayout(const std::function<OverviewRows::Removed()>& change) {
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    // Row numbers mean nothing after the change, so each index is remembered by the row it stood
    // on.
    std::vector<const OverviewRow*> rowsBefore;
    rowsBefore.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before)
        rowsBefore.push_back(index.row() < rowCount() ? At(index.row()).row : nullptr);
    // The change hands back the rows it took out and thereby keeps them alive: rowsBefore, m_shown
    // and the groups still point at them.
    const OverviewRows::Removed removed = change();
    for (const auto& row : removed)
        row->shownAt = -1;
    // Must come before arrange, which would otherwise lay out groups that still name removed rows.
    dropFromGroups(removed);
    arrange();
    QModelIndexList after;
    after.reserve(before.size());
    // An index on a row that moved from place 5 to 2 now says 2. If its row was removed or is
    // filtered out, shownAt is -1 and the index becomes invalid.
    for (const OverviewRow* row : rowsBefore)
        after << (row && row->shownAt >= 0 ? createIndex(row->shownAt, 0) : QModelIndex());
    changePersistentIndexList(before, after);
    emit layoutChanged();
    emit CountChanged();
    // The rows taken away go only now: nothing can ask for them any more.
}

void OverviewModel::arrange() {
    // Writes to the rows of the old list, so all of them must still exist here. Rows that the new
    // order leaves out keep the -1.
    for (const ShownRow& shown : m_shown)
        shown.row->shownAt = -1;
    // Set anew each time, so the order follows m_duplicates without the setters having to keep
    // this pointer.
    m_order.duplicates = m_duplicates ? &m_groups : nullptr;
    m_shown = Arrange(m_rows, m_query, m_order);
    for (std::size_t i = 0; i < m_shown.size(); ++i)
        m_shown[i].row->shownAt = static_cast<int>(i);
}

// The ticket comes back with the answer, and takeIn sees by it whether the row has changed since
// the ask.
OverviewReader::Wanted OverviewModel::wantedOf(const OverviewRow& row) const {
    return {row.name, m_folder, row.ticket, row.state != OverviewRow::State::Unread, row.key};
}

void OverviewModel::readMore() {
    std::vector<OverviewReader::Wanted> wanted;
    if (m_reading) {
        // The rows in view first, then the rest in the list's order.
        wantRowsInView(wanted);
        const auto [first, last] = rowsInView();
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            const OverviewRow& row = m_rows.at(i);
            // Rows in view are in the list already and are not asked for twice. Rows not shown
            // have -1, which is below first, so they are read too: a colour search or a sort needs
            // their colours once they are let in.
            if ((row.shownAt < first || row.shownAt > last) && row.WantsReading())
                wanted.push_back(wantedOf(row));
        }
    }
    m_reader.Read(std::move(wanted)); // nothing while the overview is closed
}

void OverviewModel::takeIn(std::vector<OverviewReader::Answer>& answers) {
    // Starts as an empty range, so last >= first holds below only if a shown row has changed.
    int first = rowCount();
    int last = -1;
    bool changed = false;
    bool shownChanged = false; // a file of an ordinary ending read as a palette, or as none
    bool again = false;
    for (OverviewReader::Answer& answer : answers) {
        OverviewRow* row = m_rows.Find(answer.name);
        // Gone meanwhile, or changed since the ask: read again.
        if (row == nullptr || !OverviewRows::Current(*row, answer.ticket)) {
            again = again || row != nullptr;
            continue;
        }
        // Cleared also for an unchanged file, since the check is done either way and the row holds
        // what the file says.
        row->stale = false;
        if (answer.unchanged)
            continue;
        // Taken before the answer goes in, because the answer itself can decide whether the row is
        // listed.
        const bool listedBefore = row->Listed();
        if (answer.other)
            row->SetOther(answer.other, std::move(answer.colours), answer.key);
        else if (answer.readable)
            row->SetPalette(answer.palette, answer.key);
        else
            row->SetUnreadable(answer.key, answer.reason);
        changed = true;
        shownChanged = shownChanged || row->Listed() != listedBefore;
        if (row->shownAt >= 0) {
            // One range covers all changed rows and those between them: changes at 3 and 9 draw 3
            // to 9 again.
            first = std::min(first, row->shownAt);
            last = std::max(last, row->shownAt);
        }
    }
    if (changed && m_duplicates) {
        // While duplicates are shown, the rows stay in their groups and are only drawn again; the
        // new colours count from the next search on.
        if (!m_regroup.isActive())
            m_regroup.start(); // the groups over all rows: not at every batch
        if (last >= first)
            emit dataChanged(index(first), index(last));
    } else if (shownChanged || (changed && DependsOnReading(m_query, m_order))) {
        relayout([] { return OverviewRows::Removed(); }); // what is found and its order grow
    } else if (changed && last >= first)
        emit dataChanged(index(first), index(last));
    // Asked after the loop, once for the whole batch, and after any new order, so that readMore
    // sees the present places.
    if (again) // what waits goes on by itself; a row changed meanwhile joins it
        readMore();
}
