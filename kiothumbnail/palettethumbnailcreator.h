#pragma once

#include <KIO/ThumbnailCreator>

// KDE's file managers (Dolphin, Konqueror, the file dialogs) draw previews
// through KIO's thumbnail plugins only: this one draws a palette file as
// the viewer's thumbnailer does, pixel for pixel, from the same code.
class PaletteThumbnailCreator : public KIO::ThumbnailCreator {
    Q_OBJECT
public:
    PaletteThumbnailCreator(QObject* parent, const QVariantList& arguments);
    KIO::ThumbnailResult create(const KIO::ThumbnailRequest& request) override;
};
