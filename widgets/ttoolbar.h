#pragma once

#include <QToolButton>
#include <QWidget>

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
    bool event(QEvent* event) override;

private:
    int m_imageIndex = -1;
    bool m_separator = false;
};
