/*
 * Shows the palettes of a collection as rows of a name and a strip of colour cells, with controls
 * to search, sort and filter them. The controls pass each choice to OverviewModel, which decides
 * the rows; the view and its delegate only draw them and turn mouse positions back into rows and
 * slots. The delegate's cell size depends on the viewport's width, so painting, hit tests and row
 * heights all go through its geometry functions. Scrolling and changes of the rows report the
 * visible range back to the model. What the user wants done with a palette leaves the window as a
 * signal carrying the palette's name, since row numbers change as the model sorts and filters.
 */
#include "overview/overviewwindow.h"

#include "widgets/sidewindow.h"

#include "collection/collectionnames.h"
#include "colourcheck/colourorderchoice.h"
#include "colourcheck/marksizechoice.h"
#include "colourcheck/visionchoice.h"
#include "overview/morecount.h"
#include "overview/overviewmodel.h"
#include "overview/placetext.h"
#include "palette/palettetext.h"
#include "widgets/windowrole.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kGap = 2;      // between two cells
constexpr int kPad = 4;      // around the name and the strip
constexpr int kMinName = 80; // the name's room when the strip takes the rest
const QString kOnlyEditorsPalettes = QStringLiteral("nur Farbschemas (.qvp) im Hauptfenster");
constexpr QSize kFirstSize(560, 480);
constexpr QSize kSmallest(320, 240);

// The gap after the last cell is taken off again: with 16 slots and cells of 16 pixels, 16 * 18 -
// 2 = 286.
int stripWidth(int cell) {
    return PaletteSlots * (cell + kGap) - kGap;
}

// The sorts as the choice offers them, in its order.
struct SortOption {
    OverviewSort sort;
    const char* text;
};
// The box's items are added in this order, so an index in the box is an index here; the change
// handler, chooseSort and SetShownName all rely on that.
constexpr SortOption kSorts[] = {{OverviewSort::List, "Wie in der Liste"},
                                 {OverviewSort::Name, "Name"},
                                 {OverviewSort::Changed, "Geändert"},
                                 {OverviewSort::Lightness, "Helligkeit"},
                                 {OverviewSort::Hue, "Farbton"},
                                 {OverviewSort::Count, "Anzahl Farben"},
                                 {OverviewSort::Distinguishable, "Unterscheidbarkeit"},
                                 {OverviewSort::Readable, "Lesbare Paare"},
                                 {OverviewSort::Alike, "Ähnliche zuerst"}};
constexpr int kSortCount = static_cast<int>(std::size(kSorts));

// Why "Ähnlichkeit zu …" and "Vergleichen mit…" are greyed.
const QString kNothingShown = QStringLiteral("Keine Palette im Hauptfenster");

} // namespace

// Paints a row: the name, then the palette's 16 slots as cells at the
// row's far side. The cells are as large as chosen while all 16 fit the
// view's width; the row as high as the cells, or the name's line where that
// is higher.
class StripDelegate : public QStyledItemDelegate {
public:
    // The view becomes the parent and so deletes the delegate; setItemDelegate alone would not
    // take it over.
    StripDelegate(const OverviewModel& model, QListView& view)
        : QStyledItemDelegate(&view), m_model(model), m_view(view) {}

    int Chosen() const { return m_chosen; }
    // Tells whether the size changed, so that callers lay the rows out again only when needed. The
    // size chosen is kept even where CellSize has to draw smaller, and returns when the window
    // grows.
    bool Choose(int size) {
        if (size == m_chosen)
            return false;
        m_chosen = size;
        return true;
    }
    // The largest cell that still leaves the name its minimum, but no larger than chosen. At a
    // viewport width of 320, room is 320 - 12 - 80 = 228, and (228 + 2) / 16 - 2 gives 12, so a
    // chosen 16 is drawn as 12. The added gap makes up for the one missing after the last cell.
    // The lower limit of 4 keeps the size positive in a very narrow view, where the name then gets
    // less than its minimum.
    int CellSize() const {
        const int room = m_view.viewport()->width() - 3 * kPad - kMinName;
        const int fitting = (room + kGap) / PaletteSlots - kGap;
        return std::max(4, std::min(m_chosen, fitting));
    }
    // Measured from the row's right edge; the 1 is there because QRect::right() is the last pixel
    // inside. For a row 400 wide at x 0 and cells of 16, the strip starts at 400 - 4 - 286 = 110
    // and slot 16 at 110 + 15 * 18 = 380, ending 4 pixels before the edge.
    QRect CellRect(const QRect& row, int slot) const { // slot 1 to 16
        const int cell = CellSize();
        const int left = row.right() + 1 - kPad - stripWidth(cell);
        return {left + (slot - 1) * (cell + kGap), row.top() + (row.height() - cell) / 2, cell,
                cell};
    }
    // Takes what the strip leaves, with padding on both sides: a strip starting at 110 in a row at
    // x 0 gives a name from 4, 102 wide, and 4 free pixels before the strip.
    QRect NameRect(const QRect& row) const {
        const QRect strip = CellRect(row, 1).united(CellRect(row, PaletteSlots));
        return {row.left() + kPad, row.top(), strip.left() - 2 * kPad - row.left(), row.height()};
    }
    // Answers with the cell's position in the strip, not the slot in the file, which differs once
    // the colours are ordered. The gaps between cells, like the name, give 0.
    int SlotAt(const QRect& row, QPoint at) const {
        for (int slot = 1; slot <= PaletteSlots; ++slot)
            if (CellRect(row, slot).contains(at))
                return slot;
        return 0;
    }

    // The width asks only for the name's minimum, as the view has no horizontal scroll bar. The
    // height leaves two pixels above and below a cell. The view treats rows as uniform, so this
    // must not depend on the index.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        const int cell = CellSize();
        return {3 * kPad + kMinName + stripWidth(cell),
                std::max(option.fontMetrics.height(), cell + 4)};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // With the text taken out, the style draws just the row's ground and focus; the name is
        // drawn below in its own rectangle, where it cannot run under the strip.
        item.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget); // background, focus
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette::ColorGroup group =
            option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        const QColor text =
            option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
        const ShownRow& shown = m_model.At(index.row());
        if (shown.group > 0) {
            // Groups apart: every other group on the alternate ground, a
            // line above each group's first row.
            if (shown.group % 2 == 0 && !selected)
                painter->fillRect(option.rect,
                                  option.palette.color(group, QPalette::AlternateBase));
            // The first row is tested before the row above is asked for, so At never gets -1.
            if (index.row() == 0 || m_model.At(index.row() - 1).group != shown.group) {
                painter->save();
                painter->setPen(option.palette.color(group, QPalette::Mid));
                painter->drawLine(option.rect.topLeft(), option.rect.topRight());
                painter->restore();
            }
        }
        const QRect strip = CellRect(option.rect, 1).united(CellRect(option.rect, PaletteSlots));
        QRect name = NameRect(option.rect);
        painter->save();
        const OverviewRow& row = *shown.row;
        // Another format's mark and count, and what the sort ranks by, at
        // the name's end, smaller.
        QStringList marks;
        if (row.other)
            marks << QStringLiteral("%1 · %2").arg(FormatMark(row)).arg(row.Count());
        if (const QString figure = m_model.SortFigure(index.row()); !figure.isEmpty())
            marks << figure;
        if (!marks.isEmpty()) {
            const QString mark = marks.join(QStringLiteral(" · "));
            QFont small = option.font;
            small.setPointSizeF(option.font.pointSizeF() * 0.85);
            const int width = QFontMetrics(small).horizontalAdvance(mark) + kPad;
            // The mark is dropped rather than squeezed when it would take half of the name's room
            // or more: of 102 pixels it may use up to 50. When drawn, its width is taken off the
            // name, so the two cannot overlap.
            if (width < name.width() / 2) {
                painter->setFont(small);
                painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText
                                                                     : QPalette::PlaceholderText));
                painter->drawText(name, Qt::AlignVCenter | Qt::AlignRight, mark);
                painter->setFont(option.font);
                name.setWidth(name.width() - width);
            }
        }
        QString place = row.text;
        // Without a slash lastIndexOf gives -1, and the star goes to position 0; in "Web/Rot" it
        // goes to position 4, giving "Web/★ Rot".
        if (row.favourite) // the star with the name, where the folder part shortens
            place.insert(place.lastIndexOf(QLatin1Char('/')) + 1, QStringLiteral("★ "));
        DrawPlace(*painter, name, option.fontMetrics, place, text,
                  option.palette.color(group, selected ? QPalette::HighlightedText
                                                       : QPalette::PlaceholderText));
        painter->setPen(text);
        if (row.state == OverviewRow::State::Unreadable) {
            painter->drawText(
                QRect(strip.left(), option.rect.top(), strip.width(), option.rect.height()),
                Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("nicht lesbar"));
        } else if (row.state == OverviewRow::State::Read) {
            const Vision& vision = m_model.SeenAs();
            const int more = MoreThanStrip(row);
            for (int slot = 1; slot <= PaletteSlots; ++slot) {
                // One pixel less each way, because drawRect with a thin pen covers one pixel more
                // than its rectangle: the outline then ends where the cell does.
                const QRect cell = CellRect(option.rect, slot).adjusted(0, 0, -1, -1);
                // Reached only at the last cell of a palette with more colours than the strip
                // shows; both ways through it end the loop, so that cell is not painted a second
                // time as an ordinary slot.
                if (slot == PaletteSlots && more > 0) {
                    // The colour found past the first 15: in the last cell,
                    // marked as found; "+N" in the row's tooltip then.
                    const Swatch* found =
                        FoundBeyondStrip(row, shown.match, m_model.ColoursOrdered())
                            ? row.AtSlot(shown.match)
                            : nullptr;
                    if (found == nullptr) {
                        DrawMoreCount(*painter, cell, more, text, option.font);
                        break;
                    }
                    painter->fillRect(cell, QColor::fromRgb(Simulate(found->colour, vision)));
                    painter->setPen(QColor(0, 0, 0, 96));
                    painter->drawRect(cell);
                    painter->setPen(QPen(text, 2));
                    painter->drawRect(cell.adjusted(-2, -2, 2, 2));
                    break;
                }
                // The cell's colour in the order chosen; its slot, for the
                // search's frame, stays the file's.
                const int shownSlot = CellSlot(row, slot, m_model.ColoursOrdered());
                const Swatch* swatch = shownSlot > 0 ? row.AtSlot(shownSlot) : nullptr;
                if (swatch == nullptr)
                    continue; // as the main grid, a slot not in use shows nothing
                QColor colour = QColor::fromRgb(Simulate(swatch->colour, vision));
                if (qAlpha(swatch->colour) < 255) {
                    // Translucent: over a checkerboard, as image programs show it.
                    const int half = std::max(2, cell.width() / 4);
                    for (int y = cell.top(); y <= cell.bottom(); y += half)
                        for (int x = cell.left(); x <= cell.right(); x += half)
                            painter->fillRect(QRect(x, y, half, half).intersected(cell),
                                              ((x - cell.left()) / half + (y - cell.top()) / half) %
                                                      2
                                                  ? QColor(204, 204, 204)
                                                  : QColor(255, 255, 255));
                    // QColor::fromRgb leaves the alpha out and gives an opaque colour, so it is
                    // put back here; otherwise the checkerboard would be covered completely.
                    colour.setAlpha(qAlpha(swatch->colour));
                }
                painter->fillRect(cell, colour);
                painter->setPen(QColor(0, 0, 0, 96));
                painter->drawRect(cell);
                // Compared by the file's slot, so the frame follows the found colour to whichever
                // cell the chosen order puts it in. An empty cell has already been skipped, so a
                // match of 0 frames nothing.
                if (shown.match == shownSlot) {
                    painter->setPen(QPen(text, 2));
                    painter->drawRect(cell.adjusted(-2, -2, 2, 2));
                }
            }
        }
        painter->restore();
    }

private:
    const OverviewModel& m_model;
    const QListView& m_view;
    int m_chosen = kOverviewDefaultCell;
};

OverviewView::OverviewView(QWidget* parent) : QListView(parent) {
    // Lets the view take one row's size for all of them, which keeps the layout of a long list
    // quick; a change of the cell size therefore needs a new layout.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Moves then arrive with no button pressed too, so mouseMoveEvent tests the button itself
    // before it thinks of a drag.
    setMouseTracking(true);
}

// Has to run before the view is shown or asked for a slot: the other methods use the delegate
// without testing it.
void OverviewView::SetDelegate(StripDelegate* delegate) {
    m_delegate = delegate;
    setItemDelegate(delegate);
}

int OverviewView::NameWidth(const QModelIndex& index) const {
    return index.isValid() ? m_delegate->NameRect(visualRect(index)).width() : 0;
}

int OverviewView::SlotAt(QPoint at) const {
    const QModelIndex index = indexAt(at);
    return index.isValid() ? m_delegate->SlotAt(visualRect(index), at) : 0;
}

bool OverviewView::viewportEvent(QEvent* event) {
    // Only tooltips are handled here, and completely, so the base class does not show a text of
    // its own after them.
    if (event->type() != QEvent::ToolTip)
        return QListView::viewportEvent(event);
    // A cell tells its colour as the main grid's slots do; the rest of the
    // row its whole name.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    if (!index.isValid()) {
        QToolTip::hideText();
        return true;
    }
    const OverviewRow& row = *overviewModel().At(index.row()).row;
    const int slot = m_delegate->SlotAt(visualRect(index), help->pos());
    // The last cell of a long palette stands for several colours, so it tells their number, even
    // while a colour found by the search is drawn there.
    if (const int more = MoreThanStrip(row); slot == PaletteSlots && more > 0) {
        QToolTip::showText(help->globalPos(), QStringLiteral("und %1 weitere Farben").arg(more),
                           viewport(), m_delegate->CellRect(visualRect(index), slot));
    } else if (const std::optional<TColor> colour =
                   StripColourAt(row, slot, overviewModel().ColoursOrdered())) {
        // The rectangle is the area the tip belongs to, in the viewport's coordinates: Qt hides it
        // once the mouse leaves the cell, and the next cell can show its own.
        QToolTip::showText(help->globalPos(),
                           ColourValue(*colour) + QLatin1Char('\n') + ColourDescription(*colour),
                           viewport(), m_delegate->CellRect(visualRect(index), slot));
    } else {
        // A file that cannot be read says why.
        QToolTip::showText(help->globalPos(),
                           row.reason.empty()
                               ? row.text
                               : row.text + QLatin1Char('\n') + QString::fromStdString(row.reason),
                           viewport(), visualRect(index));
    }
    return true;
}

void OverviewView::contextMenuEvent(QContextMenuEvent* event) {
    // Where there is no row there is nothing to offer; the event ends here,
    // and the focus stays where it was.
    event->accept();
    // The menu key has no useful mouse position, so it takes the current row and opens the menu at
    // that row's centre.
    const bool byKey = event->reason() == QContextMenuEvent::Keyboard;
    const QModelIndex index = byKey ? currentIndex() : indexAt(event->pos());
    if (!index.isValid())
        return;
    // The row clicked becomes current first, so that the selection shows which palette the menu is
    // about.
    if (!byKey)
        setCurrentIndex(index);
    emit MenuWanted(index, byKey ? viewport()->mapToGlobal(visualRect(index).center())
                                 : event->globalPos());
}

// An unchecked cast: the view must be given an OverviewModel before it gets events, as
// makeControls does.
const OverviewModel& OverviewView::overviewModel() const {
    return *static_cast<const OverviewModel*>(model());
}

// Notes what a drag would take before the base class handles the press, which can change the
// current row and so run other code. Slot 0 means no drag: another button, a gap, or the name.
void OverviewView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    m_dragSlot = event->button() == Qt::LeftButton ? SlotAt(at) : 0;
    // By its name: rows may go or move before the mouse does.
    const QModelIndex pressed = indexAt(at);
    m_dragName = pressed.isValid() ? overviewModel().NameAt(pressed.row()) : QByteArray();
    m_dragStart = at;
    QListView::mousePressEvent(event);
}

void OverviewView::mouseMoveEvent(QMouseEvent* event) {
    // Stays an ordinary move until the mouse has gone far enough from the press, horizontal and
    // vertical way added: at a drag distance of 10, 6 across and 3 down do not start a drag, 6 and
    // 4 do.
    if (m_dragSlot == 0 || !(event->buttons() & Qt::LeftButton) || m_dragName.isEmpty() ||
        (event->position().toPoint() - m_dragStart).manhattanLength() <
            QApplication::startDragDistance()) {
        QListView::mouseMoveEvent(event);
        return;
    }
    // Slot and name are cleared as they are taken, so one press starts one drag at most, even if
    // the row is gone or the cell turns out empty.
    const int slot = std::exchange(m_dragSlot, 0);
    // The palette as it is now: gone, or read again since the press.
    const int shown = overviewModel().RowOf(std::exchange(m_dragName, QByteArray()));
    if (shown < 0)
        return;
    const OverviewRow& row = *overviewModel().At(shown).row;
    // The position in the strip is looked up in the order shown now, so the colour dragged is the
    // one in that cell at this moment.
    if (const std::optional<TColor> colour =
            StripColourAt(row, slot, overviewModel().ColoursOrdered()))
        DragColour(this, *colour); // as the main grid's slots
}

void OverviewView::resizeEvent(QResizeEvent* event) {
    const int before = m_delegate->CellSize();
    QListView::resizeEvent(event);
    if (m_delegate->CellSize() != before)
        scheduleDelayedItemsLayout(); // the rows' height follows the cells
}

void OverviewView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Screen readers hear of a row as focused only when the rows have the
    // focus: arrows typed in the search field move the current row while
    // the focus stays in the field.
    if (hasFocus())
        QListView::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
}

// The steps build on each other: the layout and the keys use the controls made first, and the
// count needs its label. As a child with the window flag it is a window of its own, yet is deleted
// with the main window.
OverviewWindow::OverviewWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), m_model(new OverviewModel(this)) {
    AnnounceAsWindow(*this);
    makeControls();
    layOut();
    offerKeys();
    showCount();
}

void OverviewWindow::makeControls() {
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(QStringLiteral("Name oder Farbe (#RRGGBB)"));
    m_search->setAccessibleName(QStringLiteral("Suche"));
    m_search->setClearButtonEnabled(true);
    // The field's clear button by what it does.
    const QString clear = QStringLiteral("Suche leeren");
    for (QAction* action : m_search->actions()) {
        action->setText(clear);
        action->setToolTip(clear);
    }
    for (QToolButton* button : m_search->findChildren<QToolButton*>())
        button->setAccessibleName(clear);
    // Passes the field's keys through eventFilter first, which hands those for moving and choosing
    // to the rows.
    m_search->installEventFilter(this);

    m_sort = new QComboBox(this);
    m_sort->setAccessibleName(QStringLiteral("Sortierung"));
    // Filled before the signal is connected: the first item added makes the box change from no
    // index to 0, which should not count as a choice.
    for (const SortOption& choice : kSorts)
        m_sort->addItem(QString::fromUtf8(choice.text));
    // A narrow window beside the main window still holds the controls; at
    // the first size the choice shares the row with the search (layOut), so
    // that every sort's name shows whole.
    m_sort->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_sort->setMinimumContentsLength(10);

    // Its text is what screen readers read, and hear of when it changes.
    m_count = new QLabel(this);
    m_count->setWordWrap(true); // a note on the collection wraps, never widens the window

    m_view = new OverviewView(this);
    m_view->setAccessibleName(QStringLiteral("Paletten"));
    m_view->setModel(m_model);
    m_delegate = new StripDelegate(*m_model, *m_view);
    m_view->SetDelegate(m_delegate);

    connect(m_search, &QLineEdit::textChanged, m_model, &OverviewModel::SetQuery);
    connect(m_sort, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The box reports -1 when nothing is chosen; the clamp turns that into the first sort.
        const OverviewSort sort = kSorts[std::clamp(index, 0, kSortCount - 1)].sort;
        // Only a choice by the user changes the wish for likeness. When chooseSort moves the box
        // to the list's order because no palette is shown, the wish stays and can be met later.
        if (!m_choosingSort)
            m_alikeWanted = sort == OverviewSort::Alike;
        m_model->SetSort(sort);
        if (sort == OverviewSort::Alike)
            m_view->scrollToTop(); // the palette shown, and the most like it
    });
    m_vision = new VisionChoice(this);
    connect(m_vision, &VisionChoice::Changed, this,
            [this] { m_model->SetVision(m_vision->Chosen()); });
    m_colourOrder = new ColourOrderChoice(this);
    connect(m_colourOrder, &ColourOrderChoice::Changed, this,
            [this] { m_model->SetColourOrder(m_colourOrder->Chosen()); });
    m_markSize = new MarkSizeChoice(this);
    connect(m_markSize, &MarkSizeChoice::Changed, this,
            [this] { m_model->SetMarkSize(m_markSize->Chosen()); });
    m_onlyFavourites = new QCheckBox(QStringLiteral("&Nur Favoriten"), this);
    m_favouritesFirst = new QCheckBox(QStringLiteral("Favoriten &zuerst"), this);
    connect(m_onlyFavourites, &QCheckBox::toggled, m_model, &OverviewModel::SetFavouritesOnly);
    connect(m_favouritesFirst, &QCheckBox::toggled, m_model, &OverviewModel::SetFavouritesFirst);
    m_formats = new QComboBox(this);
    m_formats->setAccessibleName(QStringLiteral("Formate"));
    m_formats->addItem(QStringLiteral("Alle"));
    m_formats->addItem(QStringLiteral("Nur Farbschemas (.qvp)"));
    // Connected after the two items are in, so filling the box filters nothing. Index 1 is the
    // editor's own format; Settings and Apply use the same number.
    connect(m_formats, &QComboBox::currentIndexChanged, m_model,
            [this](int index) { m_model->SetEditorOnly(index == 1); });
    // A passing view rather than a setting: its state is not among those that Settings returns.
    auto* duplicates = new QPushButton(QStringLiteral("&Doppelte finden"), this);
    duplicates->setCheckable(true);
    duplicates->setToolTip(QStringLiteral("Nur fast gleiche Paletten zeigen, Gruppe für Gruppe"));
    m_duplicates = duplicates;
    connect(m_duplicates, &QAbstractButton::toggled, m_model, &OverviewModel::SetDuplicates);
    m_subfolders = new QCheckBox(QStringLiteral("&Unterordner einbeziehen"), this);
    // Checked before the connection is made, so building the window does not ask for the folder to
    // be listed.
    m_subfolders->setChecked(true);
    connect(m_subfolders, &QCheckBox::toggled, this, &OverviewWindow::SubfoldersWanted);
    m_collectionFolders = new QPushButton(QStringLiteral("&Ordner der Sammlung…"), this);
    connect(m_collectionFolders, &QAbstractButton::clicked, this,
            &OverviewWindow::CollectionFoldersWanted);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { rowsInView(); });
    connect(m_model, &OverviewModel::CountChanged, this, [this] { showCount(); });
    const auto rowsChanged = [this] {
        // What the search finds has a current row: Enter chooses it.
        if (!m_view->currentIndex().isValid() && m_model->rowCount() > 0)
            m_view->setCurrentIndex(m_model->index(0));
        rowsInView();
    };
    connect(m_model, &QAbstractItemModel::layoutChanged, this, rowsChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, rowsChanged);
    // Shared by Enter and click, which differ only in the flag. A click on a row whose name is a
    // path does nothing, so that browsing with the mouse does not switch the main window's folder.
    const auto choose = [this](const QModelIndex& index, bool elsewhere) {
        // The main window shows the editor's palettes only; a click chooses
        // one of its folder, Enter also one it has to go to another folder
        // for, and says why another format's row opens nothing.
        if (!index.isValid())
            return;
        if (m_model->At(index.row()).row->foreign) {
            if (elsewhere)
                say(kOnlyEditorsPalettes);
            return;
        }
        if (elsewhere || !IsPathName(m_model->NameAt(index.row())))
            emit Chosen(m_model->NameAt(index.row()));
    };
    // What was said of a row stands until another row is current.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { say({}); });
    // Enter activates a row, and so does a double click on most platforms; such a double click
    // comes after the plain click.
    connect(m_view, &QListView::activated, this,
            [choose](const QModelIndex& index) { choose(index, true); });
    connect(m_view, &QListView::clicked, this,
            [choose](const QModelIndex& index) { choose(index, false); });
    connect(m_view, &OverviewView::MenuWanted, this, &OverviewWindow::showMenu);
}

// Arranges the controls in rows, with the view taking all spare height. The label's buddy gives
// the control without a caption its Alt key.
void OverviewWindow::layOut() {
    auto* label = new QLabel(QStringLiteral("&Sortierung:"), this);
    label->setBuddy(m_sort);
    auto* top = new QHBoxLayout;
    top->addWidget(m_search, 1);
    top->addWidget(label);
    top->addWidget(m_sort, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_vision);
    auto* favourites = new QHBoxLayout;
    favourites->addWidget(m_onlyFavourites);
    favourites->addWidget(m_favouritesFirst);
    favourites->addStretch(1);
    layout->addLayout(favourites);
    // A row of its own: beside the favourites it would widen the window
    // past the room beside the main window.
    auto* formatsLabel = new QLabel(QStringLiteral("&Formate:"), this);
    formatsLabel->setBuddy(m_formats);
    auto* formats = new QHBoxLayout;
    formats->addWidget(formatsLabel);
    formats->addWidget(m_formats);
    formats->addStretch(1);
    layout->addLayout(formats);
    // Each a row of its own too, for the same reason.
    auto* order = new QHBoxLayout;
    order->addWidget(m_colourOrder);
    order->addStretch(1);
    layout->addLayout(order);
    auto* collection = new QHBoxLayout;
    collection->addWidget(m_subfolders);
    collection->addStretch(1);
    layout->addLayout(collection);
    auto* size = new QHBoxLayout; // what a sort by distinguishability judges for
    size->addWidget(m_markSize);
    size->addStretch(1);
    layout->addLayout(size);
    auto* count = new QHBoxLayout;
    count->addWidget(m_count, 1);
    count->addWidget(m_collectionFolders);
    count->addWidget(m_duplicates);
    layout->addLayout(count);
    layout->addWidget(m_view, 1);
    // The same order as the list in focusNextPrevChild; a new control has to be put into both.
    setTabOrder(m_search, m_sort);
    setTabOrder(m_sort, m_vision->Forms());
    setTabOrder(m_vision->Forms(), m_vision->StrengthBox());
    setTabOrder(m_vision->StrengthBox(), m_onlyFavourites);
    setTabOrder(m_onlyFavourites, m_favouritesFirst);
    setTabOrder(m_favouritesFirst, m_formats);
    setTabOrder(m_formats, m_colourOrder->Box());
    setTabOrder(m_colourOrder->Box(), m_subfolders);
    setTabOrder(m_subfolders, m_markSize->Box());
    setTabOrder(m_markSize->Box(), m_collectionFolders);
    setTabOrder(m_collectionFolders, m_duplicates);
    setTabOrder(m_duplicates, m_view);
    // Focus given to the window as a whole lands in the search field, so one can type at once.
    setFocusProxy(m_search);
}

void OverviewWindow::offerKeys() {
    const auto key = [this](QKeySequence sequence, auto slot) {
        auto* shortcut = new QShortcut(sequence, this);
        // Works wherever the focus is inside this window, but not while the main window is the
        // active one.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    key(QKeySequence::ZoomIn, [this] { Grow(1); });
    // A standard key made into a sequence stands for one binding of the platform; this adds the
    // plus key without Shift on keyboards that have it on the equals key.
    key(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { Grow(1); });
    key(QKeySequence::ZoomOut, [this] { Grow(-1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { ResetCellSize(); });
    key(QKeySequence(Qt::Key_Escape), [this] { close(); });
    key(QKeySequence::Refresh, [this] { emit ListAgainWanted(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_W), [this] { close(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { emit QuitWanted(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });
    // With the focus in the search field the field claims the copy key for itself, so that case is
    // handled in eventFilter.
    key(QKeySequence::Copy, [this] { emit CopyWanted(CurrentName()); });
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
        [this] { emit ExportWanted(CurrentName()); });
    key(QKeySequence(Qt::CTRL | Qt::Key_K), [this] {
        if (const QByteArray name = CurrentName(); !name.isEmpty())
            emit CheckWanted(name);
    });
    // As copy and export: the owner finds nothing for no row.
    key(QKeySequence(Qt::CTRL | Qt::Key_D), [this] { emit FavouriteWanted(CurrentName()); });
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K),
        [this] { emit CompareWanted(CurrentName()); });
    // Ctrl+1 chooses form 0, Ctrl+2 form 1 and so on. The key codes follow each other only up to
    // 9, which limits the forms reachable this way to nine. The form is captured by value, since
    // the loop variable is gone when the key is pressed.
    for (int form = 0; form < VisionChoice::kFullForms; ++form)
        key(QKeySequence(Qt::CTRL | (Qt::Key_1 + form)), [this, form] { m_vision->Choose(form); });
    // Opens the rows' menu even while the focus is in the search field, whose own menu a context
    // menu event would open.
    key(QKeySequence(Qt::SHIFT | Qt::Key_F10), [this] {
        const QModelIndex current = m_view->currentIndex();
        if (current.isValid())
            showMenu(current,
                     m_view->viewport()->mapToGlobal(m_view->visualRect(current).center()));
    });
}

// An empty name stands for no current row; receivers of the signals sent with it have to expect
// that.
QByteArray OverviewWindow::CurrentName() const {
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? m_model->NameAt(current.row()) : QByteArray();
}

// A name that is not among the rows shown, perhaps filtered out, leaves the current row as it is.
void OverviewWindow::SetCurrentName(QByteArrayView name) {
    if (const int row = m_model->RowOf(name); row >= 0) {
        const QModelIndex index = m_model->index(row);
        m_view->setCurrentIndex(index);
        m_view->scrollTo(index);
    }
}

void OverviewWindow::showMenu(const QModelIndex& index, QPoint globalAt) {
    // Taken before the menu opens: exec runs an event loop in which the rows can be sorted or
    // listed anew, so the index may be out of date afterwards. After exec only this name is used.
    const QByteArray name = m_model->NameAt(index.row());
    const bool colours = m_model->At(index.row()).row->Count() != 0;
    QMenu menu(this);
    menu.setAccessibleName(PaletteName(m_model->At(index.row()).row->Place()));
    QAction* copy = menu.addAction(QStringLiteral("Farbwerte kopieren"));
    // The menu lives only while it is open, so the keys set on its entries mainly tell the user
    // what to press; those that work otherwise are made in offerKeys, and both have to change
    // together.
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(colours);
    QAction* gimp = menu.addAction(QStringLiteral("Exportieren als…"));
    gimp->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    gimp->setEnabled(colours);
    // Greyed, each says why.
    if (!colours) {
        const OverviewRow& row = *m_model->At(index.row()).row;
        // The three ways to have no colours: the file failed to read, it was read and uses no
        // slot, or its turn has not come yet.
        const QString why =
            row.state == OverviewRow::State::Unreadable ? QStringLiteral("nicht lesbar")
            : row.state == OverviewRow::State::Read     ? QStringLiteral("keine Farben")
                                                        : QStringLiteral("noch nicht gelesen");
        copy->setToolTip(why);
        gimp->setToolTip(why);
    }
    QAction* check = menu.addAction(QStringLiteral("Farben prüfen…"));
    check->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    QAction* compare = menu.addAction(QStringLiteral("Vergleichen mit…"));
    compare->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    // Needs a palette in the main window to compare with; the shown name doubles as the sign that
    // there is one.
    compare->setEnabled(!m_shownName.isEmpty());
    compare->setToolTip(m_shownName.isEmpty()
                            ? kNothingShown
                            : QStringLiteral("Mit %1 vergleichen").arg(m_shownName));
    menu.setToolTipsVisible(true);
    QAction* favourite = menu.addAction(QStringLiteral("Als Favorit markieren"));
    favourite->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    favourite->setCheckable(true);
    // Shows the mark as it was when the menu opened. Choosing the entry only sends the wish; the
    // row's star is not changed here.
    favourite->setChecked(m_model->At(index.row()).row->favourite);
    menu.addSeparator();
    QAction* show = menu.addAction(QStringLiteral("Im Hauptfenster zeigen"));
    show->setShortcut(QKeySequence(Qt::Key_Return));
    if (m_model->At(index.row()).row->foreign) {
        show->setEnabled(false);
        show->setToolTip(kOnlyEditorsPalettes);
    }
    // Gives null when the menu is dismissed, which equals none of the entries, so nothing is sent.
    QAction* chosen = menu.exec(globalAt);
    if (chosen == copy)
        emit CopyWanted(name);
    else if (chosen == gimp)
        emit ExportWanted(name);
    else if (chosen == check)
        emit CheckWanted(name);
    else if (chosen == compare)
        emit CompareWanted(name);
    else if (chosen == favourite)
        emit FavouriteWanted(name);
    else if (chosen == show)
        emit Chosen(name);
}

// Changes the wording, the greyed entry and, if likeness is wanted, the choice in the box. When
// the box already stands on likeness, its index does not change and no signal follows: the model
// does not learn of another palette through this method.
void OverviewWindow::SetShownName(const QString& name) {
    m_shownName = name;
    // The box's built-in model is a QStandardItemModel, whose items can be greyed one by one; with
    // another model the cast gives null and the greying is left out.
    auto* items = qobject_cast<QStandardItemModel*>(m_sort->model());
    for (std::size_t i = 0; i < std::size(kSorts); ++i)
        if (kSorts[i].sort == OverviewSort::Alike) {
            m_sort->setItemText(int(i), name.isEmpty() ? QString::fromUtf8(kSorts[i].text)
                                                       : QStringLiteral("Ähnlichkeit zu ") + name);
            // Nothing to be like: greyed, saying why.
            if (QStandardItem* item = items ? items->item(int(i)) : nullptr) {
                item->setEnabled(!name.isEmpty());
                item->setToolTip(name.isEmpty() ? kNothingShown : QString());
            }
        }
    sortAsShown();
}

void OverviewWindow::chooseSort(OverviewSort sort) {
    // The box emits its signal inside setCurrentIndex, so the handler runs while the flag is set;
    // the rollback restores it on leaving. If the box already stands on that sort, no signal comes
    // and the model is not asked again.
    const QScopedValueRollback choosing(m_choosingSort, true);
    for (std::size_t i = 0; i < std::size(kSorts); ++i)
        if (kSorts[i].sort == sort)
            m_sort->setCurrentIndex(static_cast<int>(i));
}

// For a wish of likeness, losing the shown palette moves the box to the list's order, and the next
// one shown moves it back. Any other sort is left alone.
void OverviewWindow::sortAsShown() {
    // The box says how the rows stand: likeness needs a palette to be like.
    if (m_alikeWanted)
        chooseSort(m_shownName.isEmpty() ? OverviewSort::List : OverviewSort::Alike);
}

namespace {

QString duplicatesText(const OverviewModel& model) {
    const int groups = model.Groups();
    // The order of the tests matters: progress is told only while no group is known, a failure
    // goes before any result, and groups found during a running search are already counted.
    if (groups == 0 && model.Grouping())
        return QStringLiteral("Fast gleiche Paletten werden gesucht… %1 %")
            .arg(model.GroupingPercent());
    if (!model.GroupingFailed().isEmpty())
        return QStringLiteral("Fast gleiche Paletten konnten nicht gesucht werden: ") +
               model.GroupingFailed();
    QString text =
        groups == 0 ? QStringLiteral("Keine fast gleichen Paletten gefunden")
        : groups == 1
            ? QStringLiteral("1 Gruppe fast gleicher Paletten (%1 Paletten)").arg(model.rowCount())
            : QStringLiteral("%1 Gruppen fast gleicher Paletten (%2 Paletten)")
                  .arg(groups)
                  .arg(model.rowCount());
    // Unread palettes have not been compared, so a count without this addition would look final.
    if (!model.AllRead())
        text += QStringLiteral(", noch nicht alle gelesen");
    return text;
}

} // namespace

void OverviewWindow::showCount() {
    // Duplicates come first, then a query that is no valid colour, then the plain count. The note
    // on the collection belongs to the last case alone, as the plus sits inside that branch.
    QString text =
        m_model->Duplicates() ? duplicatesText(*m_model)
        : m_model->Query().kind == OverviewQuery::Kind::NoColour
            ? QStringLiteral("kein gültiger Farbwert")
            : QStringLiteral("%1 von %2 Paletten").arg(m_model->rowCount()).arg(m_model->Total()) +
                  m_countNote;
    // What was said goes in front of the count: "nur Farbschemas (.qvp) im Hauptfenster – 12 von
    // 40 Paletten".
    if (!m_said.isEmpty())
        text = m_said + QStringLiteral(" – ") + text;
    // Called for every change the model reports, so an unchanged text ends here and screen readers
    // do not hear the same count again.
    if (text == m_count->text())
        return;
    m_count->setText(text);
    // Its text is its name: screen readers hear of the change.
    QAccessibleEvent changed(m_count, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void OverviewWindow::say(const QString& words) {
    if (words == m_said)
        return;
    m_said = words;
    showCount();
}

// The separator is stored with the note, so an empty note leaves no dash behind the count.
void OverviewWindow::SetCountNote(const QString& note, const QString& tooltip) {
    m_countNote = note.isEmpty() ? QString() : QStringLiteral(" – ") + note;
    m_count->setToolTip(tooltip);
    showCount();
}

// Tells the model which rows are visible, found at the top and bottom edge of the viewport. If the
// rows end above the bottom edge, there is no index there and the last row counts: 5 rows in a
// tall view give 0 to 4. An empty list gives 0 to -1, an empty range.
void OverviewWindow::rowsInView() {
    const QModelIndex first = m_view->indexAt(QPoint(0, 0));
    const QModelIndex last = m_view->indexAt(QPoint(0, m_view->viewport()->height() - 1));
    m_model->SetRowsInView(first.isValid() ? first.row() : 0,
                           last.isValid() ? last.row() : m_model->rowCount() - 1);
}

int OverviewWindow::CellSize() const {
    return m_delegate->CellSize();
}

// Steps from the size chosen, not from the one drawn, which a narrow window may have reduced. From
// 16 one step up gives 20; at 40 the clamp holds the last place, Choose sees no change and nothing
// is laid out. A size outside the table counts as place 2, which is 16.
void OverviewWindow::Grow(int step) {
    const auto* begin = std::begin(kOverviewCellSizes);
    const auto* end = std::end(kOverviewCellSizes);
    const auto* now = std::find(begin, end, m_delegate->Chosen());
    const std::ptrdiff_t at =
        std::clamp<std::ptrdiff_t>((now == end ? 2 : now - begin) + step, 0, end - begin - 1);
    if (m_delegate->Choose(begin[at]))
        relayoutRows();
}

void OverviewWindow::ResetCellSize() {
    if (m_delegate->Choose(kOverviewDefaultCell))
        relayoutRows();
}

// Laid out at once rather than later, because scrollTo and the search for the visible rows need
// the new positions. The range is reported even if nothing scrolled: other row heights alone
// change how many rows are visible.
void OverviewWindow::relayoutRows() {
    m_view->doItemsLayout(); // the rows' height with the cells
    if (m_view->currentIndex().isValid())
        m_view->scrollTo(m_view->currentIndex());
    rowsInView();
}

OverviewSettings OverviewWindow::Settings() const {
    OverviewSettings settings;
    // The frame's corner, as move() takes it back; the inner size, as
    // resize() does: what is written is what is restored.
    settings.place = QRect(pos(), size());
    settings.cellSize = m_delegate->Chosen();
    // Stores the wish, not the order in force: closed with no palette shown, the rows stand as in
    // the list, yet likeness is what the next start should try again.
    settings.sort = m_alikeWanted ? OverviewSort::Alike : m_model->Sort();
    settings.visionForm = m_vision->Form();
    settings.visionStrength = m_vision->Strength();
    settings.favouritesOnly = m_onlyFavourites->isChecked();
    settings.favouritesFirst = m_favouritesFirst->isChecked();
    settings.editorOnly = m_formats->currentIndex() == 1;
    settings.subfolders = m_subfolders->isChecked();
    settings.colourOrder = m_colourOrder->Chosen();
    settings.markSize = m_markSize->Chosen();
    return settings;
}

// Sets the controls rather than the model, whose slots then run through the controls' signals; a
// subfolder setting that differs from the box also emits SubfoldersWanted. The place comes last,
// after the cell size.
void OverviewWindow::Apply(const OverviewSettings& settings, const QWidget& mainWindow) {
    m_alikeWanted = settings.sort == OverviewSort::Alike;
    if (m_alikeWanted)
        sortAsShown();
    else
        chooseSort(settings.sort);
    m_vision->Choose(settings.visionForm, settings.visionStrength);
    m_onlyFavourites->setChecked(settings.favouritesOnly);
    m_favouritesFirst->setChecked(settings.favouritesFirst);
    m_formats->setCurrentIndex(settings.editorOnly ? 1 : 0);
    m_subfolders->setChecked(settings.subfolders);
    m_colourOrder->Choose(settings.colourOrder);
    m_markSize->Choose(settings.markSize);
    // Before the place is worked out, since FirstSize measures the strip at this size.
    m_delegate->Choose(settings.cellSize);
    const QRect frame = mainWindow.frameGeometry();
    const QRect inner = mainWindow.geometry();
    // This window's frame as the main window's, which the window system drew.
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    if (settings.place) {
        for (const QScreen* screen : QGuiApplication::screens())
            if (screen->availableGeometry().intersects(*settings.place)) {
                // Kept on a screen that is there: within its room, as a
                // frame (the place is the frame's corner and the inner size).
                const QRect fitted = FitToScreen(
                    QRect(settings.place->topLeft(), settings.place->size().grownBy(margins)),
                    screen->availableGeometry());
                move(fitted.topLeft());
                resize(fitted.size().shrunkBy(margins));
                // The margins were borrowed from the main window; once this window has its own,
                // fitFramed checks the place again.
                m_fitWhenFramed = true;
                return;
            }
    }
    const QScreen* screen = mainWindow.screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The smallest size is taken per direction, so neither width nor height goes below what the
    // controls need.
    const QRect place =
        PlaceBeside(frame, room, FirstSize(), kSmallest.expandedTo(minimumSizeHint()), margins);
    move(place.topLeft());
    resize(place.size().shrunkBy(margins));
}

// The width adds up everything beside and inside a row. With cells of 16 and an n 8 pixels wide,
// strip and name alone need 286 + 320 = 606, so the fixed 560 gives way; with small cells or a
// narrow font it stands.
QSize OverviewWindow::FirstSize() const {
    // Wide enough for the strip at its cell size and a name of 40
    // characters beside it (as wide as an n each: most letters are narrower).
    constexpr int kNameCharacters = 40;
    const QMargins around = layout()->contentsMargins();
    const int width = around.left() + around.right() + 2 * m_view->frameWidth() +
                      style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view) + 3 * kPad +
                      stripWidth(m_delegate->Chosen()) +
                      m_view->fontMetrics().horizontalAdvance(QString(kNameCharacters, 'n'));
    return {std::max(kFirstSize.width(), width), kFirstSize.height()};
}

// Walks the controls in a fixed circle for Tab and Shift+Tab, skipping those greyed or hidden.
bool OverviewWindow::focusNextPrevChild(bool next) {
    const QList<QWidget*> order{m_search,
                                m_sort,
                                m_vision->Forms(),
                                m_vision->StrengthBox(),
                                m_onlyFavourites,
                                m_favouritesFirst,
                                m_formats,
                                m_colourOrder->Box(),
                                m_subfolders,
                                m_markSize->Box(),
                                m_collectionFolders,
                                m_duplicates,
                                m_view};
    QWidget* focus = QApplication::focusWidget();
    int at = -1;
    for (int i = 0; i < order.size() && at < 0; ++i)
        if (focus == order[i] || order[i]->isAncestorOf(focus))
            at = i;
    if (at < 0)
        return QWidget::focusNextPrevChild(next);
    for (int step = 1; step < order.size(); ++step) {
        // Going back adds the list's length before the step is taken off, so the remainder never
        // meets a negative number: of 13 controls, one step back from place 0 is (0 + 12) % 13 =
        // 12, the rows. The steps stop short of a full circle.
        QWidget* candidate = order[(at + (next ? step : order.size() - step)) % order.size()];
        if (candidate->isEnabled() && candidate->isVisible()) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void OverviewWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The native window exists only from showing on, so the filter cannot be set in Apply. Showing
    // again before the fit does no harm: Qt keeps a filter once per object.
    if (m_fitWhenFramed && windowHandle())
        windowHandle()->installEventFilter(this);
}

void OverviewWindow::fitFramed() {
    // Its own frame is known once the window system shows it: a frame
    // taller than the main window's (a grip at its foot) still fits.
    m_fitWhenFramed = false;
    windowHandle()->removeEventFilter(this);
    const QMargins own = windowHandle()->frameMargins();
    const QRect room = screen() ? screen()->availableGeometry() : QRect();
    const QRect frame = frameGeometry();
    // Without a frame or a known screen there is nothing to measure by, and a window wholly inside
    // its screen stays exactly where it was put.
    if (own.isNull() || room.isEmpty() || room.contains(frame))
        return;
    const QRect fitted = FitToScreen(frame, room);
    move(fitted.topLeft());
    // The fitted size includes the frame, so the window's own margins come off here, not the
    // borrowed ones used in Apply.
    resize(fitted.size().shrunkBy(own));
}

// Serves two objects: the native window until its first expose, and the search field for as long
// as the window lives.
bool OverviewWindow::eventFilter(QObject* watched, QEvent* event) {
    if (m_fitWhenFramed && watched == windowHandle() && event->type() == QEvent::Expose) {
        fitFramed();
        // The expose event has to go on to the window, which would otherwise not be painted.
        return false;
    }
    // The search field keeps the keys for typing; the keys that move and
    // choose go to the rows, without taking the focus from the field.
    if (watched != m_search || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy) && !m_search->hasSelectedText()) {
        emit CopyWanted(CurrentName()); // nothing typed is selected: the row's colours
        return true;
    }
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The view treats the key as its own: arrows move the current row and Enter activates it.
        // Returning true keeps the field from acting on the same key.
        QApplication::sendEvent(m_view, event);
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        // Plain Home and End stay with the field and move its cursor. With Ctrl they go to the
        // rows as a new event without the modifier, so the view takes them as simple jumps to the
        // first or last row; sendEvent returns only when it is handled, so a local event is
        // enough.
        if (key->modifiers() & Qt::ControlModifier) {
            QKeyEvent plain(QEvent::KeyPress, key->key(), Qt::NoModifier);
            QApplication::sendEvent(m_view, &plain);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void OverviewWindow::closeEvent(QCloseEvent* event) {
    // Sent before the base class handles the close, while the window is still open and Settings
    // gives its present place and choices.
    emit Closing();
    QWidget::closeEvent(event);
}
