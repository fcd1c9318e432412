#include "colourcheck/colourorderchoice.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include <array>

namespace {

struct OrderEntry {
    ColourOrder order;
    const char* key;
    const char* text;
    const char* tip;
};
constexpr std::array<OrderEntry, 3> kOrders{{
    {ColourOrder::Stored, "Gespeichert", "wie gespeichert", "In der Reihenfolge der Datei"},
    {ColourOrder::Hue, "Farbton", "nach Farbton",
     "Nach dem Farbton (OKLab): Rot, Gelb, Grün, Cyan, Blau, Magenta; Grautöne zuletzt, von "
     "dunkel nach hell"},
    {ColourOrder::Lightness, "Helligkeit", "nach Helligkeit",
     "Nach der Helligkeit (OKLab L), von dunkel nach hell, Grautöne mitten darunter"},
}};

} // namespace

SharedColourOrder::SharedColourOrder(ColourOrder order, QObject* parent)
    : QObject(parent), m_order(order) {}

void SharedColourOrder::Set(ColourOrder order) {
    if (order == m_order)
        return;
    m_order = order;
    emit Changed();
}

ColourOrderChoice::ColourOrderChoice(QWidget* parent) : QWidget(parent) {
    auto* label = new QLabel(QStringLiteral("Farben o&rdnen:"), this);
    m_box = new QComboBox(this);
    m_box->setAccessibleName(QStringLiteral("Farben ordnen"));
    for (std::size_t i = 0; i < kOrders.size(); ++i) {
        m_box->addItem(QString::fromUtf8(kOrders[i].text));
        m_box->setItemData(int(i), QString::fromUtf8(kOrders[i].tip), Qt::ToolTipRole);
    }
    m_box->setToolTip(QString::fromUtf8(kOrders[0].tip));
    label->setBuddy(m_box);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_box);
    connect(m_box, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_box->setToolTip(QString::fromUtf8(kOrders[std::size_t(std::max(index, 0))].tip));
        emit Changed();
    });
}

QByteArray ColourOrderChoice::Key(ColourOrder order) {
    for (const OrderEntry& entry : kOrders)
        if (entry.order == order)
            return entry.key;
    return kOrders[0].key;
}

ColourOrder ColourOrderChoice::OfKey(QByteArrayView key) {
    for (const OrderEntry& entry : kOrders)
        if (key.compare(QByteArrayView(entry.key), Qt::CaseInsensitive) == 0)
            return entry.order;
    return ColourOrder::Stored;
}

ColourOrder ColourOrderChoice::Chosen() const {
    return kOrders[std::size_t(std::max(m_box->currentIndex(), 0))].order;
}

void ColourOrderChoice::Choose(ColourOrder order) {
    for (std::size_t i = 0; i < kOrders.size(); ++i)
        if (kOrders[i].order == order)
            m_box->setCurrentIndex(int(i));
}

void ColourOrderChoice::Share(SharedColourOrder* shared) {
    Choose(shared->Order());
    connect(shared, &SharedColourOrder::Changed, this, [this, shared] {
        if (shared->Order() != Chosen())
            Choose(shared->Order());
    });
    connect(this, &ColourOrderChoice::Changed, shared, [this, shared] { shared->Set(Chosen()); });
}
