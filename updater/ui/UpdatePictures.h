#pragma once
#include <QPixmap>

namespace vm {

// The update window's pictures, drawn in code: the background with its
// title band, the progress track, the inner bar and the moving highlight.
QPixmap UpdateBackgroundPicture();
QPixmap UpdateTrackPicture();
QPixmap UpdateInnerPicture();
QPixmap UpdateFlashPicture();

}  // namespace vm
