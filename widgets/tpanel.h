#pragma once

#include <QWidget>

#include <functional>

// A plain panel in the window's background colour. What it holds may be
// made when first needed: before the panel is first shown, or when anything
// first looks at its content (a screen reader included).
class TPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);

    // Makes the panel's content on first need instead of now.
    void SetContentMaker(std::function<void()> make);
    // Makes the content now, if it is still to be made.
    void EnsureContent();

    void setVisible(bool visible) override;

private:
    std::function<void()> m_makeContent;
};
