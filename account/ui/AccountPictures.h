#pragma once
#include <QFont>
#include <QPixmap>
#include <QString>

class QWidget;

namespace vm {

class SkinButton;

// A picture of the account windows: from the program folder's ui/ when the
// build put it there, otherwise drawn; magenta parts are transparent.
QPixmap AccountPicture(const QString& name);

// A picture button of the account windows ("cancel", "save", "import",
// "close", "send") with its normal, hover and pressed pictures.
SkinButton* NewAccountButton(QWidget* parent, const QString& button);

// The font of the account windows' captions, at a size in pixels.
QFont AccountFont(int pixelSize = 13, bool bold = false);

}  // namespace vm
