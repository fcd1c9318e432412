#include "colourcheck/marksizechoice.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// What each size is judged by, as its entry's tooltip says.
const char* tipOf(MarkSize size) {
    switch (size) {
    case MarkSize::Lines:
        return "Linien und Balken eines Diagramms (0,5° Sehwinkel): je Achse von CIELAB der "
               "merkliche Unterschied nach Stone, Szafir und Setlur (2014), dazu ΔE00 ab 10";
    case MarkSize::Points:
        return "Punkte und Text (1/3° Sehwinkel): je Achse von CIELAB der merkliche Unterschied "
               "nach Stone, Szafir und Setlur (2014), dazu ΔE00 ab 10";
    case MarkSize::Areas:
        break;
    }
    return "Große Flächen: unterscheidbar ab einem Abstand (CIEDE2000) von 10";
}

} // namespace

SharedMarkSize::SharedMarkSize(MarkSize size, QObject* parent) : QObject(parent), m_size(size) {}

void SharedMarkSize::Set(MarkSize size) {
    if (size == m_size)
        return;
    m_size = size;
    emit Changed();
}

MarkSizeChoice::MarkSizeChoice(QWidget* parent) : QWidget(parent) {
    auto* label = new QLabel(QStringLiteral("&Größe:"), this);
    m_box = new QComboBox(this);
    m_box->setAccessibleName(QStringLiteral("Größe"));
    // A narrow window (the overview beside the main window) still holds it.
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_box->setMinimumContentsLength(8);
    for (const MarkSize size : kMarkSizes) {
        m_box->addItem(QString::fromUtf8(SizeName(size)));
        m_box->setItemData(m_box->count() - 1, QString::fromUtf8(tipOf(size)), Qt::ToolTipRole);
    }
    m_box->setToolTip(QString::fromUtf8(tipOf(MarkSize::Areas)));
    label->setBuddy(m_box);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_box);
    setFocusProxy(m_box);
    connect(m_box, &QComboBox::currentIndexChanged, this, [this] {
        m_box->setToolTip(QString::fromUtf8(tipOf(Chosen())));
        emit Changed();
    });
}

MarkSize MarkSizeChoice::Chosen() const {
    return kMarkSizes[std::size_t(
        std::clamp(m_box->currentIndex(), 0, int(kMarkSizes.size()) - 1))];
}

void MarkSizeChoice::Choose(MarkSize size) {
    for (std::size_t i = 0; i < kMarkSizes.size(); ++i)
        if (kMarkSizes[i] == size)
            m_box->setCurrentIndex(int(i));
}

void MarkSizeChoice::Share(SharedMarkSize* shared) {
    Choose(shared->Size());
    connect(shared, &SharedMarkSize::Changed, this, [this, shared] {
        if (shared->Size() != Chosen())
            Choose(shared->Size());
    });
    connect(this, &MarkSizeChoice::Changed, shared, [this, shared] { shared->Set(Chosen()); });
}
