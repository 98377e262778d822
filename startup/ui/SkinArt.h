#pragma once
#include <QImage>
#include <QList>
#include <QString>

namespace vm {

// The program's own skin pictures, drawn in code. The build writes them as
// PNG files into the ui/ folder of the program folder; at run time a picture
// missing there is drawn again, so the windows never lack one. Magenta
// (255, 0, 255) marks the parts that are cut away.

struct SkinArtPicture {
  QString name;  // file name without ".png"
  QImage (*draw)();
};

// Every picture of the start-up windows' skin.
const QList<SkinArtPicture>& SkinArtPictures();

// The picture of that name, freshly drawn; a null image for an unknown name.
QImage DrawSkinArt(const QString& name);

}  // namespace vm
