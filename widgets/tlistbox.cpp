#include "widgets/tlistbox.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>

namespace {

class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(const int& height, QObject* parent)
        : QStyledItemDelegate(parent), m_height(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_height};
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // The focused list shows its current row, whether the focus came by
        // keyboard or not; some styles draw the frame only after a key.
        if (option->state & QStyle::State_HasFocus)
            option->state |= QStyle::State_KeyboardFocusChange;
    }

private:
    const int& m_height;
};

} // namespace

TListBox::TListBox(QWidget* parent) : QListView(parent) {
    setModel(&m_items);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true); // keeps a list of many thousand names quick
    setItemDelegate(new FixedHeightDelegate(m_itemHeight, this));
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_programChange)
            emit Click();
    });
}

int TListBox::ItemIndex() const {
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TListBox::SetEntries(NameList names) {
    // Set back also when filling the model throws.
    const QScopedValueRollback programChange(m_programChange, true);
    selectionModel()->clear();
    m_items.setNames(std::move(names));
    m_typed.clear();
}

void TListBox::UpdateEntries(NameList names) {
    // Nothing changed: the rows, and what screen readers hold of them, stay.
    if (names == m_items.names())
        return;
    const QScopedValueRollback programChange(m_programChange, true);
    const int selectedRow = ItemIndex();
    const QByteArray selected = selectedRow >= 0 ? m_items.name(selectedRow) : QByteArray();
    const QByteArray current =
        currentIndex().isValid() ? m_items.name(currentIndex().row()) : QByteArray();
    const int scrolled = verticalScrollBar()->value();
    m_items.setNames(std::move(names));
    if (const int row = selected.isNull() ? -1 : m_items.find(selected); row >= 0) {
        selectionModel()->setCurrentIndex(m_items.index(row), QItemSelectionModel::ClearAndSelect);
    } else if (const int row = current.isNull() ? -1 : m_items.find(current); row >= 0) {
        selectionModel()->setCurrentIndex(m_items.index(row), QItemSelectionModel::NoUpdate);
    }
    // The rows are laid out now, so that the scroll range takes the old place.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(scrolled);
}

void TListBox::UpdateNames(const QList<QByteArray>& removed, const QList<QByteArray>& added) {
    // A few names row by row; more in one pass over the list, as each row
    // moves every row after it in the model.
    constexpr qsizetype kRowByRow = 16;
    if (removed.size() + added.size() > kRowByRow) {
        NameList names = m_items.names();
        names.update(removed, added);
        UpdateEntries(std::move(names));
        return;
    }
    const QScopedValueRollback programChange(m_programChange, true);
    const int scrolled = verticalScrollBar()->value();
    bool changed = false;
    for (const QByteArray& name : removed)
        if (const int row = m_items.find(name); row >= 0) {
            m_items.removeName(row);
            changed = true;
        }
    for (const QByteArray& name : added)
        if (m_items.find(name) < 0) {
            m_items.insertName(name);
            changed = true;
        }
    if (!changed)
        return;
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(scrolled);
}

void TListBox::SelectName(QByteArrayView name) {
    const QScopedValueRollback programChange(m_programChange, true);
    const int row = name.isEmpty() ? -1 : m_items.find(name);
    if (row == ItemIndex())
        return;
    if (row >= 0)
        selectionModel()->setCurrentIndex(m_items.index(row), QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clearSelection();
}

void TListBox::mousePressEvent(QMouseEvent* event) {
    // A click on the entry already selected changes no selection, yet it is
    // a click: the user wants that palette shown again.
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool again =
        event->button() == Qt::LeftButton && index.isValid() && index.row() == ItemIndex();
    QListView::mousePressEvent(event);
    if (again && index.row() == ItemIndex())
        emit Click();
}

QItemSelectionModel::SelectionFlags TListBox::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const {
    // A single-selection list box cannot be emptied by the user: Ctrl+click
    // and Ctrl+Space select like a plain click.
    const QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, event);
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return index.isValid() ? QItemSelectionModel::ClearAndSelect
                               : QItemSelectionModel::NoUpdate;
    return command;
}

void TListBox::setItemHeight(int height) {
    m_itemHeight = height;
    doItemsLayout();
}

void TListBox::selectByUser(int row) {
    const QModelIndex index = m_items.index(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void TListBox::typeAhead(const QString& typed) {
    m_typed = typed;
    m_lastKey.start();
    const int row = m_items.findPrefix(m_typed);
    if (row >= 0)
        selectByUser(row);
}

void TListBox::keyboardSearch(const QString& search) {
    if (search.isEmpty())
        return;
    const bool quick =
        m_lastKey.isValid() && m_lastKey.elapsed() < QApplication::keyboardInputInterval();
    typeAhead((quick ? m_typed : QString()) + search);
}

void TListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier) {
        // Backspace takes back the last typed letter; with nothing typed the
        // first entry matches. An empty list has nothing to select.
        QString typed = m_typed;
        typed.chop(1);
        if (Count() > 0)
            typeAhead(typed);
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void TListBox::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    // Qt puts the cursor on the first entry on focus; without a selection
    // the first arrow key should select that first entry, not the second.
    if (!selectionModel()->hasSelection() && currentIndex().isValid())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    viewport()->update();
}

void TListBox::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    viewport()->update();
}

void TListBox::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    // Before any row is current, the focus frame stands on the first row,
    // where the first key will start.
    if (!hasFocus() || currentIndex().isValid() || Count() == 0)
        return;
    QPainter painter(viewport());
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
    frame.rect = visualRect(m_items.index(0));
    frame.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

QModelIndex TListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // From no entry at all, End goes to the last entry and every other key
    // to the first; Qt would take the first for all of them.
    if (!currentIndex().isValid() && Count() > 0)
        return m_items.index(action == MoveEnd ? Count() - 1 : 0);
    return QListView::moveCursor(action, modifiers);
}
