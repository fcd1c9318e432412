#pragma once

#include "colour/colourorder.h"

#include <QByteArray>
#include <QObject>
#include <QWidget>

class QComboBox;

// The order the overview, the check and the comparison show a palette's
// colours in, one choice for all of them.
class SharedColourOrder : public QObject {
    Q_OBJECT
public:
    SharedColourOrder(ColourOrder order, QObject* parent);
    ColourOrder Order() const { return m_order; }
    void Set(ColourOrder order);

signals:
    void Changed();

private:
    ColourOrder m_order;
};

// "Farben ordnen": wie gespeichert, nach Farbton, nach Helligkeit; the same
// control (Alt+R) in the overview and the check.
class ColourOrderChoice : public QWidget {
    Q_OBJECT
public:
    explicit ColourOrderChoice(QWidget* parent);

    // Its name in the settings file ("Gespeichert", "Farbton", "Helligkeit").
    static QByteArray Key(ColourOrder order);
    static ColourOrder OfKey(QByteArrayView key); // the file's order for none

    ColourOrder Chosen() const;
    void Choose(ColourOrder order);
    // Follows the shared choice from now on, and sets it.
    void Share(SharedColourOrder* shared);
    QComboBox* Box() const { return m_box; }

signals:
    void Changed();

private:
    QComboBox* m_box = nullptr;
};
