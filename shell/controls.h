#pragma once

#include "palette/palettelistmodel.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <vector>

// The form's controls. Each keeps the geometry the form gives it: nothing
// here lays anything out.

// A bar along the top edge with a border line at its bottom edge.
class TToolBar : public QWidget {
    Q_OBJECT
public:
    explicit TToolBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A flat button showing one image of the image list and no text, or a
// separator: a gap without an image.
class TToolButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE setImageIndex)
    Q_PROPERTY(bool Separator READ Separator WRITE setSeparator)
public:
    explicit TToolButton(QWidget* parent = nullptr);

    int ImageIndex() const { return m_imageIndex; }
    void setImageIndex(int index) { m_imageIndex = index; }
    bool Separator() const { return m_separator; }
    void setSeparator(bool separator);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_imageIndex = -1;
    bool m_separator = false;
};

// An SVG image drawn as a square picture of that size, transparent around it.
QPixmap RenderSvg(const QString& source, int size);

// The toolbar's images, drawn from their SVG sources at the list's size.
class TImageList : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Sources READ Sources WRITE setSources)
public:
    explicit TImageList(QWidget* parent = nullptr);

    QString Sources() const { return m_sources; }
    // The images' resource paths, separated by ";".
    void setSources(const QString& sources);
    int Count() const { return static_cast<int>(m_icons.size()); }
    QIcon icon(int index) const;

private:
    QString m_sources;
    std::vector<QIcon> m_icons;
};

// A single-selection list of file names. Click is raised when the user
// changes the selection (mouse, arrow keys, Page Up/Down, Home/End,
// type-ahead), never by the program's own changes to the list.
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
    // Replaces every entry; afterwards no entry is selected.
    void SetEntries(NameList names);

    int ItemHeight() const { return m_itemHeight; }
    void setItemHeight(int height);

    void keyboardSearch(const QString& search) override;

signals:
    void Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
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

// A bar of text panels along the bottom edge; the last panel reaches the
// bar's right end whatever its declared width.
class TStatusBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString PanelWidths READ PanelWidths WRITE setPanelWidths)
public:
    explicit TStatusBar(QWidget* parent = nullptr);

    QString PanelWidths() const;
    // The declared panel widths, separated by ",".
    void setPanelWidths(const QString& widths);
    int PanelCount() const { return static_cast<int>(m_panels.size()); }
    QString PanelText(int panel) const { return m_panels.at(static_cast<std::size_t>(panel)).text; }
    void SetPanelText(int panel, const QString& text);
    QRect PanelRect(int panel) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Panel {
        int width;
        QString text;
    };
    std::vector<Panel> m_panels;
};

// A plain panel in the window's background colour.
class TPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);
};

// Editable text that wraps at the memo's width, with a vertical scroll bar.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);
    QStringList Lines() const;
};

class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
