#pragma once

#include "colour/marksize.h"

#include <QObject>
#include <QWidget>

class QComboBox;

// The size of the marks every window judges palettes for, one choice for
// all of them, kept for the next run.
class SharedMarkSize : public QObject {
    Q_OBJECT
public:
    SharedMarkSize(MarkSize size, QObject* parent);
    MarkSize Size() const { return m_size; }
    void Set(MarkSize size);

signals:
    void Changed();

private:
    MarkSize m_size;
};

// "Größe": Flächen, Linien und Balken, Punkte und Text; the same control
// (Alt+G) in the overview and the check.
class MarkSizeChoice : public QWidget {
    Q_OBJECT
public:
    explicit MarkSizeChoice(QWidget* parent);

    MarkSize Chosen() const;
    void Choose(MarkSize size);
    // Follows the shared choice from now on, and sets it.
    void Share(SharedMarkSize* shared);
    QComboBox* Box() const { return m_box; }

signals:
    void Changed();

private:
    QComboBox* m_box = nullptr;
};
