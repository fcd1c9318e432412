#include "palette/palettetext.h"

#include "palette/foreignwrite.h"
#include "platform/color.h"

#include <QColor>
#include <QDrag>
#include <QMimeData>
#include <QPixmap>

QString ColourValue(TColor colour) {
    const QColor shown = ToQColor(colour);
    return QString::asprintf("#%02X%02X%02X", shown.red(), shown.green(), shown.blue());
}

QString ColourDescription(TColor colour) {
    const QColor shown = ToQColor(colour);
    return QStringLiteral("Rot %1, Grün %2, Blau %3 (%4)")
        .arg(shown.red())
        .arg(shown.green())
        .arg(shown.blue())
        .arg(ColourValue(colour));
}

QMimeData* ColourData(TColor colour) {
    auto* data = new QMimeData;
    data->setText(ColourValue(colour));
    data->setColorData(ToQColor(colour));
    return data;
}

void DragColour(QObject* source, TColor colour) {
    auto* drag = new QDrag(source);
    drag->setMimeData(ColourData(colour));
    QPixmap swatch(24, 24);
    swatch.fill(ToQColor(colour));
    drag->setPixmap(swatch);
    drag->exec(Qt::CopyAction);
}

QString PaletteText(const Palette& palette) {
    return PaletteText(ForeignOf(palette, {})); // each colour named after its slot
}

QString PaletteText(const ForeignPalette& palette) {
    QString text;
    int place = 0;
    for (const ForeignColour& colour : palette.colours) {
        ++place;
        text += QString::asprintf("#%02X%02X%02X\t", colour.red, colour.green, colour.blue) +
                (colour.name.empty() ? QStringLiteral("Farbe %1").arg(place)
                                     : QString::fromStdString(colour.name).simplified()) +
                QLatin1Char('\n');
    }
    return text;
}

QString PaletteName(const QByteArray& path) {
    // A file of another folder of the collection goes by its path: its own
    // name is the palette's.
    const QByteArray fileName = path.mid(path.lastIndexOf('/') + 1);
    const qsizetype dot = fileName.lastIndexOf('.');
    // A name that is only an extension (".qvp") keeps it: it is the name.
    const QByteArray stem = dot > 0 ? fileName.left(dot) : fileName;
    return QString::fromUtf8(stem);
}

ForeignPalette ForeignOf(const Palette& palette, const QString& name) {
    ForeignPalette foreign;
    foreign.name = name.toStdString();
    for (int slot = 1; slot <= PaletteSlots; ++slot) {
        const PaletteSlot& entry = palette[static_cast<std::size_t>(slot - 1)];
        if (!entry.inUse)
            continue;
        const QColor shown = ToQColor(entry.colour);
        ForeignColour colour;
        colour.red = std::uint8_t(shown.red());
        colour.green = std::uint8_t(shown.green());
        colour.blue = std::uint8_t(shown.blue());
        colour.name = "Farbe " + std::to_string(slot);
        foreign.colours.push_back(std::move(colour));
    }
    return foreign;
}

QByteArray GimpPalette(const Palette& palette, const QString& name) {
    const std::vector<unsigned char> bytes = WriteGimpPalette(ForeignOf(palette, name));
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}
