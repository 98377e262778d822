#pragma once
#include <QList>
#include <QString>

#include "startup/ui/ArtKit.h"

namespace vm {

// The pictures of the account windows (the settings window, the old-account
// login, the feedback form and the news window), drawn in code: a background
// per window and the picture buttons in their three states.
const QList<ArtPicture>& AccountArtPictures();

// Picture names: the background of a window ("setup", "synclogin",
// "feedback", "publisher") and a button ("cancel", "save", "import",
// "close", "send") in its state "off" (normal), "over" (hover) or "on"
// (pressed).
QString AccountBackgroundName(const QString& window);
QString AccountButtonName(const QString& button, const QString& state);

}  // namespace vm
