#pragma once
#include <QPixmap>
#include <QString>

namespace vm {

// A picture of the error-statistics or error-sentence window: from the
// program folder's ui/ when the build put it there, otherwise drawn; magenta
// parts are transparent. Pictures are loaded once.
QPixmap ErrStatsPicture(const QString& name);

// The same picture as a data address, for the pages the windows write: the
// browser does not let those pages load files of the disk.
QString ErrStatsPictureDataUrl(const QString& name);

}  // namespace vm
