#pragma once

#include <QWidget>

#include <vector>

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
