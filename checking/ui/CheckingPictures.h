#pragma once
#include <QPixmap>
#include <QString>

namespace vm {

// A picture of the main bar or the suggestion pop-up: from the program
// folder's ui/ when the build put it there, otherwise drawn; magenta parts
// are transparent. Pictures are loaded once.
QPixmap CheckingPicture(const QString& name);

// The same picture's file as a data address, for pages the program writes:
// the browser does not let those pages load files of the disk.
QString CheckingPictureDataUrl(const QString& name);

}  // namespace vm
