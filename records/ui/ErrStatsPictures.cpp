/*
 * Finds a picture by name in the error-statistics picture list and returns it as a pixmap or a
 * data URL.
 */
#include "records/ui/ErrStatsPictures.h"

#include "records/ui/ErrStatsArt.h"
#include "startup/ui/SkinPictures.h"

namespace vm {

QPixmap ErrStatsPicture(const QString& name) { return ArtPixmap(ErrStatsArtPictures(), name); }

QString ErrStatsPictureDataUrl(const QString& name) {
  return ArtDataUrl(ErrStatsArtPictures(), name);
}

}  // namespace vm
