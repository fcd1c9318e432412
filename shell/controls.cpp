/*
 * Implements the form's controls on top of Qt widgets, mostly by painting their edges and
 * adjusting how they answer keys. The list box carries the most state: its selection model reports
 * every change, and a flag held during SetEntries keeps the program's own changes from raising
 * Click. Typed letters gather in a prefix that lives as long as the keys follow quickly, and
 * Backspace shortens it. The status bar computes each panel's place from the declared widths
 * whenever it paints, so resizing needs no bookkeeping.
 */
#include "shell/controls.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QSvgRenderer>
#include <qdrawutil.h>

TToolBar::TToolBar(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

void TToolBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The border takes the two lowest pixel rows: in a bar 30 high, the dark line lies on row 28
    // and the light one on row 29, which looks like a groove.
    const int y = height() - 2;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, y, width() - 1, y);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, y + 1, width() - 1, y + 1);
}

TToolButton::TToolButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    // A click on the toolbar leaves the keyboard focus where it was, for example in the list.
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(24, 24));
}

void TToolButton::setSeparator(bool separator) {
    m_separator = separator;
    // Mouse events over a separator go to the widget beneath, so the gap neither lights up nor can
    // be pressed. Setting the flag back to false makes the button usable again.
    setAttribute(Qt::WA_TransparentForMouseEvents, separator);
}

void TToolButton::paintEvent(QPaintEvent* event) {
    if (!m_separator)
        QToolButton::paintEvent(event);
}

QPixmap RenderSvg(const QString& source, int size) {
    QSvgRenderer renderer(source);
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content, so it must be cleared before drawing. A source that
    // cannot be loaded then gives an empty, transparent picture.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

TImageList::TImageList(QWidget* parent) : QWidget(parent) {
    // Hidden explicitly, as a child widget would otherwise appear together with its parent.
    setVisible(false);
    setAttribute(Qt::WA_DontShowOnScreen);
}

void TImageList::setSources(const QString& sources) {
    m_sources = sources;
    m_icons.clear();
    // Empty parts get no index: "a.svg;;b.svg" gives images 0 and 1. Spaces around a path are cut
    // off.
    for (const QString& source : sources.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        m_icons.emplace_back(RenderSvg(source.trimmed(), 24));
}

QIcon TImageList::icon(int index) const {
    // Covers -1, the index of a button that was given no image; the caller gets a null icon.
    if (index < 0 || index >= Count())
        return {};
    return m_icons[static_cast<std::size_t>(index)];
}

namespace {

// Gives every row the height set on the list, while the width still follows the text.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(const int& height, QObject* parent)
        : QStyledItemDelegate(parent), m_height(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_height};
    }

private:
    // A reference to the list's own field, so a later setItemHeight reaches the delegate without a
    // new one being set.
    const int& m_height;
};

} // namespace

TListBox::TListBox(QWidget* parent) : QListView(parent) {
    // Must come before the connect below: setModel gives the view a new selection model, and a
    // connection made to an earlier one would hear nothing.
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
    // Clearing reports a changed selection if a row was selected, which is why the flag is already
    // set. The current entry goes too, so the next arrow key starts from no entry.
    selectionModel()->clear();
    m_items.setNames(std::move(names));
    // Otherwise the next letter could continue a prefix typed for the former names.
    m_typed.clear();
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
    // The view keeps the positions it has worked out, so a new height shows only after the rows
    // are laid out again.
    doItemsLayout();
}

// Moves current entry and selection together and leaves the flag unset, so a change of row raises
// Click just as a mouse click does.
void TListBox::selectByUser(int row) {
    const QModelIndex index = m_items.index(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void TListBox::typeAhead(const QString& typed) {
    // The prefix is kept even when no name matches; the selection then stays where it was, and
    // Backspace can take the wrong letter back. The timer starts anew with every key, so only the
    // pause between two keys counts.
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
    // With "a" typed and "b" following within the interval the search is for "ab"; after a longer
    // pause it is for "b" alone.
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
}

QModelIndex TListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // From no entry at all, End goes to the last entry and every other key
    // to the first; Qt would take the first for all of them.
    if (!currentIndex().isValid() && Count() > 0)
        return m_items.index(action == MoveEnd ? Count() - 1 : 0);
    return QListView::moveCursor(action, modifiers);
}

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

QString TStatusBar::PanelWidths() const {
    QStringList widths;
    for (const Panel& panel : m_panels)
        widths << QString::number(panel.width);
    return widths.join(QLatin1Char(','));
}

void TStatusBar::setPanelWidths(const QString& widths) {
    m_panels.clear();
    // Replaces all panels, so their texts are lost and must be set again. A part that is no number
    // becomes a panel of width 0.
    for (const QString& width : widths.split(QLatin1Char(','), Qt::SkipEmptyParts))
        m_panels.push_back({width.trimmed().toInt(), QString()});
    update();
}

void TStatusBar::SetPanelText(int panel, const QString& text) {
    // An index outside the panels throws std::out_of_range here, before PanelRect, which does not
    // check it, is called.
    m_panels.at(static_cast<std::size_t>(panel)).text = text;
    update(PanelRect(panel));
}

QRect TStatusBar::PanelRect(int panel) const {
    int left = 0;
    for (int i = 0; i < panel; ++i)
        left += m_panels[static_cast<std::size_t>(i)].width;
    // With widths 100,50,80 in a bar 400 wide, panel 1 spans 100 to 150, and the last one 150 to
    // 400 instead of ending at 230.
    const int right = panel + 1 == PanelCount()
                          ? width()
                          : left + m_panels[static_cast<std::size_t>(panel)].width;
    return {left, 0, right - left, height()};
}

void TStatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int i = 0; i < PanelCount(); ++i) {
        const QRect outer = PanelRect(i);
        // Leaves two pixels free above each panel and between neighbours. A panel of 100 by 20
        // gets a frame of 98 by 18 and a text area of 94 by 16.
        const QRect frame = outer.adjusted(0, 2, i + 1 == PanelCount() ? 0 : -2, 0);
        qDrawShadePanel(&painter, frame, palette(), true, 1);
        const QRect text = frame.adjusted(2, 1, -2, -1);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(m_panels[static_cast<std::size_t>(i)].text,
                                                  Qt::ElideRight, text.width()));
    }
}

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next control, as in a memo that takes no tabs.
    setTabChangesFocus(true);
}

QStringList TMemo::Lines() const {
    // An empty memo gives one empty line, not an empty list, and a final line break adds an empty
    // last line.
    return toPlainText().split(QLatin1Char('\n'));
}

TButton::TButton(QWidget* parent) : QPushButton(parent) {}

void TButton::keyPressEvent(QKeyEvent* event) {
    // A focused button answers Return as well as Space, outside dialogs too.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        // Returns afterwards, so the base class does not handle the same key a second time.
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
