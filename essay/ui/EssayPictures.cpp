#include "essay/ui/EssayPictures.h"

#include "startup/ui/SkinPictures.h"

namespace vm {

QPixmap EssayPicture(const QString& name) { return ArtPixmap(EssayArtPictures(), name); }

}  // namespace vm
