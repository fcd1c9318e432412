/*
 * Maps an errno value to display text: the listed codes get fixed German wording, any other goes
 * to strerror.
 */
#include "platform/systemerror.h"

#include <cerrno>
#include <cstring>

QString SystemErrorText(int error) {
    switch (error) {
    case ENOENT:
        return QStringLiteral("Datei nicht gefunden");
    case EACCES:
    case EPERM:
        return QStringLiteral("Zugriff verweigert");
    case ENOEXEC:
        return QStringLiteral("Kein ausführbares Programm");
    case EISDIR:
        return QStringLiteral("Ist ein Verzeichnis");
    case ENOTDIR:
        return QStringLiteral("Ein Teil des Pfades ist kein Verzeichnis");
    case EROFS:
        return QStringLiteral("Schreibgeschütztes Dateisystem");
    case ENOSPC:
        return QStringLiteral("Kein Speicherplatz mehr auf dem Gerät");
    case EDQUOT:
        return QStringLiteral("Speicherkontingent überschritten");
    case EFBIG:
        return QStringLiteral("Datei zu groß");
    case ENAMETOOLONG:
        return QStringLiteral("Dateiname zu lang");
    // fork reports EAGAIN when a process or thread limit is reached, hence this wording.
    case EAGAIN:
        return QStringLiteral("Zu viele Prozesse");
    case ENOMEM:
        return QStringLiteral("Zu wenig Arbeitsspeicher");
    // strerror gives bytes in the locale's encoding, and its buffer may be overwritten by a later
    // call; the QString is a copy.
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}
