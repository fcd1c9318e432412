/*
 * Shows a folder's palettes as rows of colour cells in a second window and keeps it in step with
 * the main list. Overview makes the window at the first Open and hands the folder and the list's
 * names to the model; the delegate paints each row from what the model has read so far. Typing
 * goes to the model as a query, and scrolling tells it which rows are in view. Choices go out as
 * signals, while the main list's selection comes in through selectionChanged. Changes of the
 * list's names are passed over while the window is closed, because Open hands them over anew.
 */
#include "shell/overview.h"

#include "platform/exception.h"
#include "platform/inifile.h"
#include "settings/viewersettings.h"
#include "shell/overviewmodel.h"
#include "widgets/application.h"
#include "widgets/tlistbox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Where the window's size and place are kept: a section of its own, beside
// the viewer's settings.
constexpr QByteArrayView kSection = "Uebersicht";
// The value is x, y, width and height as decimal numbers with commas between, such as
// 100,80,560,480.
constexpr QByteArrayView kGeometry = "Fenster";

// The cell sizes to choose from, in pixels (device-independent).
constexpr int kCellSizes[] = {8, 12, 16, 20, 24, 32, 40};
// An index into kCellSizes, not a size: 2 stands for 16 pixels.
constexpr int kDefaultSize = 2;
// The cells of every row start this far from its left edge, so that slots line up from row to row.
constexpr int kNameWidth = 200;
constexpr int kGap = 2;

// The last part of the path: "/a/b/" gives "b". The loop stops at one character, so the root stays
// "/".
QString folderName(const QByteArray& folder) {
    QByteArray name = folder;
    while (name.size() > 1 && name.endsWith('/'))
        name.chop(1);
    const qsizetype slash = name.lastIndexOf('/');
    return QFile::decodeName(slash >= 0 && name.size() > 1 ? name.mid(slash + 1) : name);
}

// Paints a row: the name, then the palette's 16 slots as cells.
class StripDelegate : public QStyledItemDelegate {
public:
    StripDelegate(const OverviewModel& model, QObject* parent)
        : QStyledItemDelegate(parent), m_model(model) {}

    int CellSize() const { return kCellSizes[m_size]; }
    // Moves along the size table, stopping at its ends, and tells whether the size changed. From
    // index 2 a step of 1 gives index 3, 20 pixels; at index 6 the same step changes nothing and
    // returns false.
    bool Grow(int step) {
        const int next = std::clamp(m_size + step, 0, int(std::size(kCellSizes)) - 1);
        return std::exchange(m_size, next) != next;
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // At the default size a row is 200 + 16 * 18 + 12 = 500 pixels wide. Nothing here depends
        // on the palette in the row, as the view's uniform item sizes require.
        const int cell = CellSize();
        return {kNameWidth + PaletteSlots * (cell + kGap) + 12,
                std::max(option.fontMetrics.height(), cell) + 6};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // The text is emptied before the style draws, or the name would appear twice: the style
        // would run it across the cells, while the code below keeps it in its column.
        item.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget); // background, focus
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette::ColorGroup group =
            option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        const QColor text =
            option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
        // Leaves 4 pixels free on both sides of the name's column, 192 of its 200, and less when
        // the row itself is narrower.
        const QRect name = option.rect.adjusted(4, 0, 0, 0)
                               .intersected(QRect(option.rect.left() + 4, option.rect.top(),
                                                  kNameWidth - 8, option.rect.height()));
        painter->save();
        painter->setPen(text);
        painter->drawText(
            name, Qt::AlignVCenter | Qt::AlignLeft,
            option.fontMetrics.elidedText(index.data().toString(), Qt::ElideMiddle, name.width()));
        const OverviewModel::RowPalette strip = m_model.PaletteAt(index.row());
        const int cell = CellSize();
        const int left = option.rect.left() + kNameWidth;
        const int top = option.rect.top() + (option.rect.height() - cell) / 2;
        if (strip.state == OverviewModel::State::Unreadable) {
            painter->drawText(
                QRect(left, option.rect.top(), option.rect.right() - left, option.rect.height()),
                Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("nicht lesbar"));
        } else if (strip.state == OverviewModel::State::Read) {
            const QColor outline = option.palette.color(group, QPalette::Mid);
            for (int slot = 0; slot < PaletteSlots; ++slot) {
                // drawRect with a one-pixel pen covers one pixel more than the rectangle's width
                // and height, so cell - 1 fills the cell exactly. At 16 pixels, slot 3 counted
                // from 0 starts 54 pixels right of the first.
                const QRect square(left + slot * (cell + kGap), top, cell - 1, cell - 1);
                if (strip.inUse & (1u << slot)) {
                    painter->fillRect(square, QColor::fromRgb((*strip.colours)[std::size_t(slot)]));
                    painter->setPen(QColor(0, 0, 0, 96));
                } else {
                    painter->setPen(outline); // a slot not in use: empty, outlined
                }
                painter->drawRect(square);
                // The match counts slots from 1, and 0 means none, which no slot here equals. The
                // thick pen does not carry over, as both branches above set the pen anew for the
                // next slot.
                if (strip.match == slot + 1) {
                    painter->setPen(QPen(text, 2));
                    painter->drawRect(square.adjusted(-2, -2, 2, 2));
                }
            }
        }
        painter->restore();
    }

private:
    const OverviewModel& m_model;
    // Stays within kCellSizes because Grow, the one place that changes it, clamps it; CellSize
    // relies on that.
    int m_size = kDefaultSize;
};

} // namespace

// The window itself: the search field, the count, the rows.
class OverviewWindow : public QWidget {
public:
    explicit OverviewWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
        // Closing hides the window. The search text, the cell size and the palettes already read
        // are still there at the next Open.
        setAttribute(Qt::WA_DeleteOnClose, false);
        model = new OverviewModel(this);
        search = new QLineEdit(this);
        search->setPlaceholderText(QStringLiteral("Name oder Farbe (#RRGGBB)"));
        search->setAccessibleName(QStringLiteral("Suche"));
        search->setClearButtonEnabled(true);
        count = new QLabel(this);
        count->setAccessibleName(QStringLiteral("Anzahl"));
        view = new QListView(this);
        view->setAccessibleName(QStringLiteral("Paletten"));
        view->setModel(model);
        // Lets the view measure one row for all of them, which matters in a folder with many
        // palettes.
        view->setUniformItemSizes(true);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        delegate = new StripDelegate(*model, view);
        view->setItemDelegate(delegate);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(search);
        layout->addWidget(count);
        layout->addWidget(view, 1);
        search->installEventFilter(this);
        setFocusProxy(search);
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { inView(); });
        connect(model, &OverviewModel::CountChanged, this, [this] { showCount(); });
        // Runs after every change of query, names or cell size. A current row that the search took
        // away has become an invalid index, and the first row takes its place. Setting it from
        // code emits neither clicked nor activated, so nothing is chosen by it.
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] {
            // What the search finds has a current row: Enter chooses it.
            if (!view->currentIndex().isValid() && model->rowCount() > 0)
                view->setCurrentIndex(model->index(0));
            inView();
        });
        const auto key = [this](QKeySequence sequence, auto slot) {
            auto* shortcut = new QShortcut(sequence, this);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, slot);
        };
        key(QKeySequence::ZoomIn, [this] { grow(1); });
        // On many keyboards plus is Shift with the equals key; this lets Ctrl and that key zoom
        // without Shift.
        key(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { grow(1); });
        key(QKeySequence::ZoomOut, [this] { grow(-1); });
        showCount();
    }

    void grow(int step) {
        if (!delegate->Grow(step))
            return;
        // The rows stay in their places, so no index has to be moved; the signal makes the view
        // ask for sizes and lay out again.
        emit model->layoutChanged(); // the rows' height with the cells
        inView();
    }

    void showCount() {
        count->setText(
            QStringLiteral("%1 von %2 Paletten").arg(model->rowCount()).arg(model->Total()));
    }

    // Finds the rows at the top and bottom pixel of the viewport. When the rows end above the
    // bottom there is none at that pixel, and the last row counts; with no rows at all the range
    // is 0 to -1, which is empty.
    void inView() {
        const QModelIndex first = view->indexAt(QPoint(0, 0));
        const QModelIndex last = view->indexAt(QPoint(0, view->viewport()->height() - 1));
        model->SetRowsInView(first.isValid() ? first.row() : 0,
                             last.isValid() ? last.row() : model->rowCount() - 1);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The search field keeps the keys for typing; the keys that move and
        // choose go to the rows.
        if (watched == search && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // The view handles the key at once while the focus stays in the search field.
                // Returning true keeps the field from handling it as well.
                QApplication::sendEvent(view, event);
                return true;
            case Qt::Key_Escape:
                close();
                return true;
            case Qt::Key_Home:
            case Qt::Key_End:
                // Without Ctrl, Home and End move the cursor in the text. With it the rows get a
                // new event without the modifier, so the view takes it as plain Home or End.
                if (key->modifiers() & Qt::ControlModifier) {
                    QKeyEvent plain(QEvent::KeyPress, key->key(), Qt::NoModifier);
                    QApplication::sendEvent(view, &plain);
                    return true;
                }
                break;
            default:
                break;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    // Escape ends here too, because it calls close().
    void closeEvent(QCloseEvent* event) override {
        saveGeometry();
        QWidget::closeEvent(event);
    }

    // Has the name of QWidget's function but another job: it reads the stored place from the
    // settings file, or finds a place by the main window.
    void restoreGeometry(QWidget* mainWindow) {
        const QList<QByteArray> numbers =
            TIniFile(SettingsPath()).ReadString(kSection, kGeometry, {}).split(',');
        if (numbers.size() == 4) {
            const QRect stored(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(),
                               numbers[3].toInt());
            // A stored place counts only if part of it lies on a present screen; one on a monitor
            // that has been unplugged is dropped. Text that is no number reads as 0, and a width
            // or height of 0 makes the rectangle invalid.
            for (const QScreen* screen : QGuiApplication::screens())
                if (stored.isValid() && screen->availableGeometry().intersects(stored)) {
                    resize(stored.size());
                    move(stored.topLeft());
                    return;
                }
        }
        // On the main window's screen, beside it where there is room: on
        // its right, its left, or over its far side.
        const QScreen* screen = mainWindow->screen();
        const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        resize(std::min(560, room.width()), std::min(480, room.height()));
        const QRect main = mainWindow->frameGeometry();
        // On a screen of 1920 by 1080, a main window at x 600, 400 wide, with its top at 100, puts
        // this one at x 1007. With the main window at x 1200 the right side would end beyond the
        // screen, so it goes left, its right edge at 1192.
        QRect place(main.topRight() + QPoint(8, 0), size());
        if (!room.contains(place))
            place.moveTopRight(main.topLeft() - QPoint(8, 0));
        if (!room.contains(place))
            place.moveTopRight(QPoint(room.right(), main.top()));
        // The test covers the height as well: beside a main window near the lower edge no place
        // above fits, and the centre is taken.
        if (!room.contains(place))
            place.moveCenter(room.center());
        move(place.topLeft());
    }

    void saveGeometry() {
        // Only a run that opened the overview writes its section; a refused
        // write costs nothing but the place.
        const QRect g = geometry();
        try {
            TIniFile(SettingsPath())
                .WriteString(kSection, kGeometry,
                             QByteArray::number(g.x()) + ',' + QByteArray::number(g.y()) + ',' +
                                 QByteArray::number(g.width()) + ',' +
                                 QByteArray::number(g.height()));
        } catch (const EIniFileException&) {
        }
    }

    OverviewModel* model;
    QLineEdit* search;
    QLabel* count;
    QListView* view;
    StripDelegate* delegate;
};

Overview::Overview(QWidget* mainWindow, TListBox* list, std::function<QByteArray()> folder)
    : QObject(mainWindow), m_mainWindow(mainWindow), m_list(list), m_folder(std::move(folder)) {
    QAbstractItemModel* rows = list->model();
    // These two signals have the same parameters and so fit one list; the two below differ and are
    // connected singly.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(rows, signal, this, [this] { namesChanged(); });
    connect(rows, &QAbstractItemModel::modelReset, this, [this] { namesChanged(); });
    connect(rows, &QAbstractItemModel::layoutChanged, this, [this] { namesChanged(); });
    // A click moves the list's current row before it selects: the
    // selection is what tells.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionChanged(); });
}

QWidget* Overview::Window() const {
    return m_window;
}

bool Overview::IsOpen() const {
    return m_window && m_window->isVisible();
}

void Overview::make() {
    m_window = new OverviewWindow(m_mainWindow);
    OverviewWindow* window = m_window;
    connect(window->search, &QLineEdit::textChanged, window->model, &OverviewModel::SetQuery);
    // Bound to both signals: activated brings Enter, clicked the mouse. Where the desktop
    // activates on a single click both come for one click, so receivers must expect the same name
    // twice.
    const auto choose = [this, window](const QModelIndex& index) {
        if (index.isValid())
            emit Chosen(window->model->NameAt(index.row()));
    };
    connect(window->view, &QListView::activated, this, choose);
    connect(window->view, &QListView::clicked, this, choose);
    connect(window->view, &QWidget::customContextMenuRequested, this, [this, window](QPoint at) {
        const QModelIndex index = window->view->indexAt(at);
        if (!index.isValid())
            return;
        window->view->setCurrentIndex(index);
        // Taken once before the signals, so that both carry the same palette even if the rows move
        // while Chosen is handled. Chosen goes first so that the palette is selected before the
        // menu is asked for.
        const QByteArray name = window->model->NameAt(index.row());
        emit Chosen(name);
        emit MenuWanted(name);
    });
    window->restoreGeometry(m_mainWindow);
}

// The order counts: the names must be in the model before the selection can be looked up there,
// and the viewport has its real size only once the window is shown, so inView comes last.
void Overview::Open() {
    if (!m_window)
        make();
    sync();
    selectionChanged();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_window->search->setFocus();
    m_window->inView();
}

void Overview::namesChanged() {
    if (IsOpen())
        sync();
}

// Needs the window to exist; Open makes it first, and namesChanged asks IsOpen.
void Overview::sync() {
    const QByteArray folder = m_folder();
    m_window->setWindowTitle(QStringLiteral("Übersicht – ") + folderName(folder));
    m_window->model->SetNames(folder, m_list->Items());
}

void Overview::FilesChanged(const QList<QByteArray>& names) {
    if (IsOpen())
        m_window->model->FilesChanged(names);
}

void Overview::AllChanged() {
    if (IsOpen())
        m_window->model->AllChanged();
}

// Takes the main list's selection over by name, since a search gives the rows here other numbers.
// A palette the search hides has row -1, and the current row then stays. The change emits no click
// or activation, so it does not go back to the main list.
void Overview::selectionChanged() {
    if (!m_window)
        return;
    const int row = m_list->ItemIndex();
    const int shown = row < 0 ? -1 : m_window->model->RowOf(m_list->Items().name(row));
    if (shown >= 0) {
        const QModelIndex index = m_window->model->index(shown);
        m_window->view->setCurrentIndex(index);
        m_window->view->scrollTo(index);
    }
}
