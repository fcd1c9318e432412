#pragma once

#include <QWidget>

// A plain panel in the window's background colour.
class TPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);
};
