/*
 * Fetches pictures by name from the CheckingArtPictures list, as pixmaps for windows or data
 * addresses for pages.
 */
#include "checking/ui/CheckingPictures.h"

#include "checking/ui/CheckingArt.h"
#include "startup/ui/SkinPictures.h"

namespace vm {

QPixmap CheckingPicture(const QString& name) { return ArtPixmap(CheckingArtPictures(), name); }

QString CheckingPictureDataUrl(const QString& name) {
  return ArtDataUrl(CheckingArtPictures(), name);
}

}  // namespace vm
