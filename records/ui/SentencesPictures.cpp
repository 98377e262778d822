/*
 * Finds a record window picture by name in the sentence art list.
 */
#include "records/ui/SentencesPictures.h"

#include "records/ui/SentencesArt.h"
#include "startup/ui/SkinPictures.h"

namespace vm {

QPixmap SentencesPicture(const QString& name) { return ArtPixmap(SentencesArtPictures(), name); }

}  // namespace vm
