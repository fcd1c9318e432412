#pragma once

#include "widgets/palettelistmodel.h"

#include <QElapsedTimer>
#include <QListView>

// A single-selection list of file names. Click is raised when the user
// changes the selection (mouse, arrow keys, Page Up/Down, Home/End,
// type-ahead), and by a click on the entry already selected; never by the
// program's own changes to the list.
class TListBox : public QListView {
    Q_OBJECT
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE setItemHeight)
public:
    explicit TListBox(QWidget* parent = nullptr);

    PaletteListModel& Items() { return m_items; }
    const PaletteListModel& Items() const { return m_items; }
    int Count() const { return m_items.count(); }
    // The selected row, -1 when none is selected.
    int ItemIndex() const;
    // Replaces every entry; afterwards no entry is selected. The names come
    // sorted, as FindFiles gives them: entries are found by that order.
    void SetEntries(NameList names);
    // Replaces every entry with the names as they are now: the selected
    // entry stays selected when its name is still there, and the view keeps
    // its scroll position.
    void UpdateEntries(NameList names);
    // Some entries as they are now: the removed names taken away, the added
    // ones put where the sort puts them, with one layout; the other rows, the
    // selection and the scroll position stay.
    void UpdateNames(const QList<QByteArray>& removed, const QList<QByteArray>& added);
    // Selects the entry of that name, or none when it is not listed, as the
    // program's own change: no Click, and the view does not scroll.
    void SelectName(QByteArrayView name);
    // Selects the row as the user's click would, Click included.
    void SelectAsUser(int row) { selectByUser(row); }

    int ItemHeight() const { return m_itemHeight; }
    void setItemHeight(int height);

    void keyboardSearch(const QString& search) override;

signals:
    void Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    void selectByUser(int row);
    void typeAhead(const QString& typed);

    PaletteListModel m_items;
    int m_itemHeight = 13;
    bool m_programChange = false;
    QString m_typed;
    QElapsedTimer m_lastKey;
};
