/*
 * Holds the palettes of a folder, filters them by name or colour, and reads their files beside the
 * window's thread. m_entries follows the main list's order, m_index finds an entry by name, m_rows
 * lists the entries shown, and m_rowOf is its inverse; they must change together, which relayout
 * sees to. Reading goes round in a loop: readMore sends off a batch, takeIn enters the results and
 * calls readMore again until nothing is unread or stale. Entries are touched on the window's
 * thread only, the work getting copies.
 */
#include "shell/overviewmodel.h"

#include "palette/palettetext.h"
#include "platform/color.h"
#include "platform/paths.h"
#include "shell/formaccessibility.h"
#include "widgets/palettelistmodel.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Palettes read in one piece of work beside the window's thread: the rows
// in view come in a small piece, so that they show at once; the rest in
// large ones, each a single step for the window to take in.
constexpr std::size_t kInViewBatch = 64;
constexpr std::size_t kBatch = 1024;

// Letter case and accents ignored: "grun" finds "Grün".
QString fold(const QString& text) {
    // The decomposed form splits "ü" into "u" and a mark, and the marks are then left out. A
    // letter with no such form, like "ø", stays as it is.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c;
    return folded.toCaseFolded();
}

} // namespace

OverviewModel::OverviewModel(QObject* parent) : QAbstractListModel(parent), m_lane(this) {}

int OverviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

// A row is a place in m_rows, which leads on to the entry; the two numbers agree only while
// nothing is filtered or sorted.
QByteArray OverviewModel::NameAt(int row) const {
    if (row < 0 || row >= rowCount())
        return {};
    return m_entries[static_cast<std::size_t>(m_rows[static_cast<std::size_t>(row)])].name;
}

// -1 stands both for a name that is not in the folder's list and for one the search hides.
int OverviewModel::RowOf(const QByteArray& name) const {
    const int entry = m_index.value(name, -1);
    return entry < 0 ? -1 : m_rowOf[static_cast<std::size_t>(entry)];
}

bool OverviewModel::AllRead() const {
    return std::none_of(m_entries.begin(), m_entries.end(),
                        [](const Entry& e) { return e.state == State::Unread || e.stale; });
}

// The row must exist; there is no check as in NameAt. The colours are passed as a pointer into the
// entry, so use them at once: SetNames replaces the entries.
OverviewModel::RowPalette OverviewModel::PaletteAt(int row) const {
    const Entry& e = m_entries[static_cast<std::size_t>(m_rows[static_cast<std::size_t>(row)])];
    return {e.state, &e.colours, e.inUse, e.match};
}

QVariant OverviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Entry& e =
        m_entries[static_cast<std::size_t>(m_rows[static_cast<std::size_t>(index.row())])];
    switch (role) {
    case Qt::DisplayRole:
        return e.text;
    case Qt::AccessibleTextRole: {
        const QString name = PaletteName(e.name);
        if (e.state == State::Unreadable)
            return QStringLiteral("%1, nicht lesbar").arg(name);
        // A palette still to be read gives its bare name, since a count of 0 would be a false
        // statement.
        if (e.state == State::Unread)
            return name;
        const int count = std::popcount(e.inUse);
        return count == 1 ? QStringLiteral("%1, 1 Farbe").arg(name)
                          : QStringLiteral("%1, %2 Farben").arg(name).arg(count);
    }
    case Qt::AccessibleDescriptionRole: {
        QStringList colours;
        for (int slot = 0; slot < PaletteSlots; ++slot)
            if (e.inUse & (1u << slot))
                colours << QStringLiteral("Farbe %1: %2")
                               .arg(slot + 1)
                               .arg(ColourDescription(
                                   e.palette[static_cast<std::size_t>(slot)].colour));
        return colours.join(QStringLiteral("; "));
    }
    default:
        return {};
    }
}

void OverviewModel::SetNames(const QByteArray& folder, const PaletteListModel& list) {
    if (folder != m_folder) {
        m_folder = folder;
        // A batch still under way carries the old number, and its results are dropped on arrival;
        // a file of the same name in the new folder would otherwise get the old one's colours.
        ++m_generation;
        m_lane.Forget();
        m_entries.clear();
        m_index.clear();
    }
    // Built within the layout change: the rows' names before it tell where
    // the current row and the selection go.
    relayout([&] {
        std::vector<Entry> next;
        next.reserve(static_cast<std::size_t>(list.count()));
        QHash<QByteArray, int> index;
        index.reserve(list.count());
        for (int row = 0; row < list.count(); ++row) {
            const QByteArray name = list.name(row);
            // A known name keeps its entry with all that was read. When the list a, b, c loses b,
            // c moves from entry 2 to entry 1 and is not read again.
            if (const int old = m_index.value(name, -1); old >= 0) {
                next.push_back(std::move(m_entries[static_cast<std::size_t>(old)]));
            } else {
                Entry entry;
                entry.name = name;
                entry.text = list.text(row);
                // The search compares this form. Where a second one is added below, the line break
                // keeps a match from running from one into the other.
                entry.folded = fold(entry.text);
                // A name that is no UTF-8 (a Latin-1 name from Windows) is
                // found by its Latin-1 letters too.
                if (entry.text.contains(QChar::ReplacementCharacter))
                    entry.folded += QLatin1Char('\n') + fold(QString::fromLatin1(name));
                next.push_back(std::move(entry));
            }
            index.insert(name, row);
        }
        // Replaced only after the loop, which still looks up old entries through the old index.
        m_entries = std::move(next);
        m_index = std::move(index);
    });
    readMore();
}

// Marks the entries only; their old colours stay on show until the new ones arrive. Names not in
// the list are passed over.
void OverviewModel::FilesChanged(const QList<QByteArray>& names) {
    for (const QByteArray& name : names)
        if (const int entry = m_index.value(name, -1); entry >= 0)
            m_entries[static_cast<std::size_t>(entry)].stale = true;
    readMore();
}

void OverviewModel::AllChanged() {
    for (Entry& e : m_entries)
        e.stale = true;
    readMore();
}

void OverviewModel::SetQuery(const QString& text) {
    if (text == m_query)
        return;
    m_query = text;
    relayout([] {});
}

// Just notes the range. It starts no reading; the next batch readMore puts together begins with
// these rows.
void OverviewModel::SetRowsInView(int first, int last) {
    m_inViewFirst = first;
    m_inViewLast = last;
}

// Carries current row and selection through a change by name. The names are taken while the old
// rows still hold, and the new rows are looked up after refilter; a name no longer shown gets an
// invalid index. Both lists must keep the same order, since Qt pairs them by position.
void OverviewModel::relayout(const std::function<void()>& change) {
    emit layoutAboutToBeChanged();
    // Fetched after the signal, because views may add persistent indexes in answer to it.
    const QModelIndexList before = persistentIndexList();
    QList<QByteArray> names;
    names.reserve(before.size());
    for (const QModelIndex& index : before)
        names << NameAt(index.row());
    change();
    refilter();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QByteArray& name : names) {
        const int row = RowOf(name);
        after << (row >= 0 ? createIndex(row, 0) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
    emit CountChanged();
}

void OverviewModel::refilter() {
    m_rows.clear();
    // Marks from an earlier colour search would otherwise stay on the rows.
    for (Entry& e : m_entries)
        e.match = 0;
    if (const std::optional<QRgb> colour = ParseColourQuery(m_query)) {
        const OkLab wanted = ToOkLab(*colour);
        std::vector<std::pair<double, int>> found;
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            Entry& e = m_entries[i];
            // Starting at the limit makes one comparison do for both "near enough" and "nearest so
            // far". If slots 2 and 6, counted from 0, lie 0.02 and 0.01 away and both are within
            // the limit, match becomes 7 and best 0.01. At equal distances the later slot wins.
            double best = kNearColour;
            for (int slot = 0; slot < PaletteSlots; ++slot) {
                if (!(e.inUse & (1u << slot)))
                    continue;
                if (const double d = ColourDistance(wanted, e.lab[static_cast<std::size_t>(slot)]);
                    d <= best) {
                    best = d;
                    e.match = slot + 1;
                }
            }
            if (e.match > 0)
                found.emplace_back(best, static_cast<int>(i));
        }
        // Nearest first; being stable, the sort leaves palettes at equal distance in the list's
        // order.
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        for (const auto& [distance, entry] : found)
            m_rows.push_back(entry);
    } else {
        const QString wanted = fold(m_query.trimmed());
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (wanted.isEmpty() || m_entries[i].folded.contains(wanted))
                m_rows.push_back(static_cast<int>(i));
    }
    // With three entries and m_rows holding 2, 0, this becomes 1, -1, 0: entry 1 is not shown.
    m_rowOf.assign(m_entries.size(), -1);
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        m_rowOf[static_cast<std::size_t>(m_rows[row])] = static_cast<int>(row);
}

OverviewModel::FileKey OverviewModel::keyOf(const QByteArray& path) {
    // Only a regular file that opens is read; a named pipe never holds the
    // open (non-blocking), and the size shows a file that cannot be read.
    FileKey key;
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return key;
    struct stat st {};
    // A directory can be opened for reading too, so a successful open is not enough.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        key.device = static_cast<std::uint64_t>(st.st_dev);
        key.node = static_cast<std::uint64_t>(st.st_ino);
        key.size = st.st_size;
        // Seconds and nanoseconds as one number: 5 s and 7 ns give 5000000007. Widening before the
        // product keeps it from overflowing where time_t has 32 bits.
        key.changed = std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    }
    ::close(fd);
    return key;
}

void OverviewModel::readMore() {
    // One batch at a time; takeIn asks for the next when this one is in.
    if (m_lane.Busy())
        return;
    // Copies of what the work needs, since the entries may change on the window's thread while it
    // runs.
    struct Wanted {
        QByteArray name;
        FileKey key;
        bool known;
    };
    std::vector<Wanted> wanted;
    std::vector<bool> taken;
    const auto want = [&](int entry) {
        const Entry& e = m_entries[static_cast<std::size_t>(entry)];
        // An unreadable file counts as looked at, so it is not tried again until it is marked
        // stale. The second test keeps an entry out of the batch if it is already in.
        if ((e.state != State::Unread && !e.stale) || taken[static_cast<std::size_t>(entry)])
            return;
        taken[static_cast<std::size_t>(entry)] = true;
        wanted.push_back({e.name, e.key, e.state != State::Unread});
    };
    taken.assign(m_entries.size(), false);
    // The rows in view first, then the rest in the list's order.
    for (int row = std::max(0, m_inViewFirst);
         row <= std::min(m_inViewLast, rowCount() - 1) && wanted.size() < kInViewBatch; ++row)
        want(m_rows[static_cast<std::size_t>(row)]);
    // Rows in view and the rest never share a batch. With 3000 unread palettes and 20 of them in
    // view, and no scrolling, the batches hold 20, 1024, 1024 and 932.
    if (wanted.empty())
        for (std::size_t entry = 0; entry < m_entries.size() && wanted.size() < kBatch; ++entry)
            want(static_cast<int>(entry));
    if (wanted.empty())
        return;
    m_lane.Ask(
        [this, folder = m_folder, wanted = std::move(wanted),
         generation = m_generation](std::atomic<std::uint64_t>& progress) -> ReadLane::Delivery {
            std::vector<Read> reads;
            reads.reserve(wanted.size());
            for (const Wanted& w : wanted) {
                Read read;
                read.name = w.name;
                const QByteArray path = JoinPath(folder, w.name);
                // Taken before the contents: if the file is written in between, the older key is
                // kept and the next look finds a difference.
                read.key = keyOf(path);
                read.readable = read.key.size >= 0;
                // A matching key spares reading the file. It counts only for an entry looked at
                // before, as the key of an unread one comes from no file.
                read.unchanged = w.known && read.key == w.key;
                if (read.readable && !read.unchanged)
                    read.palette = ReadPalette(path);
                reads.push_back(std::move(read));
                progress.fetch_add(1, std::memory_order_relaxed);
            }
            return [this, reads = std::move(reads), generation] {
                if (generation == m_generation)
                    takeIn(reads);
            };
        },
        ReadLane::Order::AfterRunning, ReadLane::Patience{});
}

void OverviewModel::takeIn(const std::vector<Read>& reads) {
    // Starts as an empty range, last before first, and widens to the shown rows that changed: rows
    // 4 and 9 give 4 to 9. Hidden entries leave it alone.
    int first = rowCount();
    int last = -1;
    for (const Read& read : reads) {
        const int entry = m_index.value(read.name, -1);
        if (entry < 0)
            continue; // gone meanwhile
        Entry& e = m_entries[static_cast<std::size_t>(entry)];
        e.stale = false;
        if (read.unchanged)
            continue;
        e.key = read.key;
        e.state = read.readable ? State::Read : State::Unreadable;
        e.palette = read.readable ? read.palette : Palette{};
        // The bits are built anew, slots 0 and 3 giving 9. Colours of slots not in use keep their
        // older values, so test the bit before using them.
        e.inUse = 0;
        for (int slot = 0; slot < PaletteSlots; ++slot) {
            const PaletteSlot& s = e.palette[static_cast<std::size_t>(slot)];
            if (!s.inUse)
                continue;
            e.inUse |= static_cast<std::uint16_t>(1u << slot);
            // System colours resolved as the grid resolves them.
            e.colours[static_cast<std::size_t>(slot)] = ToQColor(s.colour).rgb();
            // Worked out from the resolved colour, so that the search compares what the cell
            // shows.
            e.lab[static_cast<std::size_t>(slot)] =
                ToOkLab(e.colours[static_cast<std::size_t>(slot)]);
        }
        if (const int row = m_rowOf[static_cast<std::size_t>(entry)]; row >= 0) {
            first = std::min(first, row);
            last = std::max(last, row);
        }
    }
    // Under a colour search the new colours decide which rows are shown and in what order, so
    // everything is laid out again. A search by name does not depend on them, and repainting the
    // rows is enough.
    if (ParseColourQuery(m_query))
        relayout([] {}); // what the search finds grows as palettes come
    else if (last >= first)
        emit dataChanged(index(first), index(last));
    // Comes last so that the next batch is chosen with these entries already marked as read; with
    // none left it returns and the loop ends.
    readMore();
}
