#pragma once
#include <QImage>
#include <QList>
#include <QString>

#include "startup/ui/ArtKit.h"

namespace vm {

// The program's own skin pictures, drawn in code. The build writes them as
// PNG files (<name>.png) into the ui/ folder of the program folder; at run
// time a picture missing there is drawn again, so the windows never lack one.
// Magenta marks the parts that are cut away.

// Every picture of the start-up windows' skin.
const QList<ArtPicture>& SkinArtPictures();

// The picture of that name, freshly drawn; a null image for an unknown name.
QImage DrawSkinArt(const QString& name);

}  // namespace vm
