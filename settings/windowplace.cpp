/*
 * Turns a window's rectangle into one settings value of four numbers and back. ReadWindowPlace and
 * WriteWindowPlace work on a file the caller opened; KeptWindowPlace and KeepWindowPlace open the
 * viewer's own and go through them.
 */
#include "settings/windowplace.h"

#include "platform/exception.h"
#include "settings/viewersettings.h"

#include <QList>

#include <new>

namespace {

constexpr QByteArrayView kPlace = "Fenster";

} // namespace

std::optional<QRect> ReadWindowPlace(const TIniFile& file, QByteArrayView section) {
    const QList<QByteArray> numbers = file.ReadString(section, kPlace, {}).split(',');
    if (numbers.size() != 4)
        return std::nullopt;
    bool ok[4] = {};
    const QRect place(numbers[0].trimmed().toInt(&ok[0]), numbers[1].trimmed().toInt(&ok[1]),
                      numbers[2].trimmed().toInt(&ok[2]), numbers[3].trimmed().toInt(&ok[3]));
    // toInt gives 0 for text that is no number, so only the flags tell it from a real 0. A
    // negative corner is accepted, an empty size is not: "-5,20,564,404" passes, "0,0,0,404" does
    // not.
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || place.width() <= 0 || place.height() <= 0)
        return std::nullopt;
    return place;
}

void WriteWindowPlace(TIniFile& file, QByteArrayView section, const QRect& place) {
    file.WriteString(section, kPlace,
                     QByteArray::number(place.x()) + ',' + QByteArray::number(place.y()) + ',' +
                         QByteArray::number(place.width()) + ',' +
                         QByteArray::number(place.height()));
}

std::optional<QRect> KeptWindowPlace(QByteArrayView section) {
    return ReadWindowPlace(TIniFile(SettingsPath()), section);
}

void KeepWindowPlace(QByteArrayView section, const QRect& place) noexcept {
    // An exception of another type than these two would end the program here, as the function is
    // noexcept.
    try {
        MakeSettingsFolder(SettingsPath());
        TIniFile file(SettingsPath());
        WriteWindowPlace(file, section, place);
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    }
}
