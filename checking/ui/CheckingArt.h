#pragma once
#include <QImage>
#include <QList>
#include <QString>

#include "startup/ui/ArtKit.h"

namespace vm {

// The pictures of the main bar and the suggestion pop-up, drawn in code. The
// build writes them into the ui/ folder of the program folder; at run time a
// picture missing there is drawn again. Magenta marks the parts that are cut
// away.

// Every picture, with the files the pop-up's page addresses (its background
// "bg450.jpg" and the OK picture "btnok_off.gif", "btnok_over.gif",
// "btnok_on.gif", which hold PNG data: browsers read a picture by its content).
const QList<ArtPicture>& CheckingArtPictures();

// The picture of that name, freshly drawn; a null image for an unknown name.
QImage DrawCheckingArt(const QString& name);

// Picture names of the windows: menu item i and scroll button i in their
// states "off" (normal), "over" (hover) and "on" (pressed).
QString MenuPictureName(int index, const QString& state);
QString ScrollPictureName(int index, const QString& state);

}  // namespace vm
