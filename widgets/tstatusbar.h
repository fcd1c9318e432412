#pragma once

#include <QLabel>
#include <QWidget>

#include <vector>

// One panel of the status bar: a sunken frame with a line of text. A label
// underneath, so that screen readers read its text and hear of each change.
class TStatusPanel : public QLabel {
    Q_OBJECT
public:
    TStatusPanel(bool last, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_last;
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
    QString PanelText(int panel) const { return at(panel).label->text(); }
    void SetPanelText(int panel, const QString& text);
    QRect PanelRect(int panel) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Panel {
        int width;
        TStatusPanel* label;
    };
    const Panel& at(int panel) const { return m_panels.at(static_cast<std::size_t>(panel)); }
    void placePanels();
    std::vector<Panel> m_panels;
};
