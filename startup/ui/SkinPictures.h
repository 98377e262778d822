#pragma once
#include <QBitmap>
#include <QPixmap>
#include <QString>

namespace vm {

// The shared picture store of the skinned windows. A picture comes from
// <program folder>/ui/<name>.png, or is drawn when that file is missing or
// unreadable; its magenta pixels are transparent. Pictures are loaded once.
QPixmap SkinPicture(const QString& name);

// The close picture of every skinned window: 0 normal, 1 while the mouse is
// over it.
QPixmap ExitPicture(int index);

// The picture with its magenta pixels made transparent.
QPixmap CutMagenta(const QPixmap& picture);

// The part of a picture that is not cut away (neither magenta nor
// transparent): the window's mask.
QBitmap OpaqueMask(const QPixmap& picture);

}  // namespace vm
