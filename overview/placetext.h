#pragma once

#include <QString>

class QColor;
class QFontMetrics;
class QPainter;
class QRect;

// A row's name where it lies ("DawnBringer/db16.gpl"): the folder part in
// the quieter colour before the name. Where the room is short, the folder
// part is shortened first, the name last.
void DrawPlace(QPainter& painter, const QRect& room, const QFontMetrics& metrics,
               const QString& text, const QColor& name, const QColor& folder);
// The texts drawn: the folder part (maybe shortened, maybe empty) and the name.
struct PlaceTexts {
    QString folder;
    QString name;
};
PlaceTexts FitPlace(const QFontMetrics& metrics, const QString& text, int width);
