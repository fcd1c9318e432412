/*
 * Splits a text at its last slash, fits folder and name to a width and paints them side by side,
 * each in its own colour. Drawing relies on the same fitting that callers can ask for.
 */
#include "overview/placetext.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>

PlaceTexts FitPlace(const QFontMetrics& metrics, const QString& text, int width) {
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    // Without a slash lastIndexOf gives -1, so the folder is empty and the name is the whole text.
    const QString folder = text.left(slash + 1);
    const QString name = text.mid(slash + 1);
    const int nameWidth = metrics.horizontalAdvance(name);
    if (folder.isEmpty() || nameWidth >= width)
        return {{}, metrics.elidedText(name, Qt::ElideMiddle, width)};
    const int folderRoom = width - nameWidth;
    // A folder part shortened to less than "…/" says nothing: left out.
    const QString shortened = metrics.elidedText(folder, Qt::ElideMiddle, folderRoom);
    return {shortened == QStringLiteral("…") ? QString() : shortened, name};
}

void DrawPlace(QPainter& painter, const QRect& room, const QFontMetrics& metrics,
               const QString& text, const QColor& name, const QColor& folder) {
    const PlaceTexts fitted = FitPlace(metrics, text, room.width());
    QRect rest = room;
    if (!fitted.folder.isEmpty()) {
        painter.setPen(folder);
        painter.drawText(rest, Qt::AlignVCenter | Qt::AlignLeft, fitted.folder);
        // The name starts where the folder's advance ends, so metrics must belong to the font set
        // on the painter.
        rest.setLeft(rest.left() + metrics.horizontalAdvance(fitted.folder));
    }
    painter.setPen(name);
    painter.drawText(rest, Qt::AlignVCenter | Qt::AlignLeft, fitted.name);
}
