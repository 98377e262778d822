#pragma once
#include <QPixmap>
#include <QString>

#include "essay/ui/EssayArt.h"

namespace vm {

// A picture of the essay windows: from the program folder's ui/ when the
// build put it there, otherwise drawn; magenta parts are transparent.
QPixmap EssayPicture(const QString& name);

}  // namespace vm
