#pragma once
#include <QBitmap>
#include <QList>
#include <QPixmap>
#include <QString>

#include "startup/ui/ArtKit.h"

namespace vm {

// The shared picture store of the skinned windows. A picture comes from
// <program folder>/ui/<name>.png, or is drawn when that file is missing or
// unreadable; its magenta pixels are transparent. Pictures are loaded once.
QPixmap SkinPicture(const QString& name);

// A picture of any art list as the windows show it, in the same way: the
// file the build wrote into the program folder's ui/, or drawn when that file
// is missing or unreadable; magenta pixels transparent. Loaded once; a null
// picture for a name the list lacks.
QPixmap ArtPixmap(const QList<ArtPicture>& pictures, const QString& name);

// The same picture's file as a data address, for pages the program writes:
// the browser does not let those pages load files of the disk. A picture
// missing in ui/ is drawn (as PNG). Empty for a name the list lacks.
QString ArtDataUrl(const QList<ArtPicture>& pictures, const QString& name);

// The close picture of every skinned window: 0 normal, 1 while the mouse is
// over it.
QPixmap ExitPicture(int index);

// The picture with its magenta pixels made transparent.
QPixmap CutMagenta(const QPixmap& picture);

// The part of a picture that is not cut away (neither magenta nor
// transparent): the window's mask.
QBitmap OpaqueMask(const QPixmap& picture);

}  // namespace vm
