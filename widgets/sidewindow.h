#pragma once

#include <QRect>
#include <QWidget>

// A further window of the program beside the main window: a window to
// screen readers, closed by Escape and Ctrl+W, asking to end the program
// by Ctrl+Q (the same keys in every window), and telling when it closes.
// Its place is its frame's corner and its inner size, as move() and
// resize() take them back.
class SideWindow : public QWidget {
    Q_OBJECT
public:
    explicit SideWindow(QWidget* parent);

    QRect Place() const;
    void Apply(const QRect& place);
    // Shown, raised and active, the focus in `focus`.
    void Present(QWidget* focus);

signals:
    void Closing();
    void QuitWanted();

protected:
    void closeEvent(QCloseEvent* event) override;
};
