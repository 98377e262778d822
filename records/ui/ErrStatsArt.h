#pragma once
#include <QList>

#include "startup/ui/ArtKit.h"

namespace vm {

// The pictures of the error-statistics window and the error-sentence window,
// drawn in code with the art kit; the build writes them into the program
// folder's ui/. The folder pictures of the statistics page keep their ".gif"
// names but hold PNG data: browsers read a picture by its content.
const QList<ArtPicture>& ErrStatsArtPictures();

}  // namespace vm
