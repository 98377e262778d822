#pragma once
#include <QList>
#include <QString>

#include "startup/ui/ArtKit.h"

namespace vm {

// The pictures of the sentence list, the export layout dialog and the daily
// record, drawn in code with the art kit.
const QList<ArtPicture>& SentencesArtPictures();

// The name of a button picture: the button's key ("export", "delete",
// "analyse", "listdays", "ok", "cancel") in its state "off" (normal), "over"
// (hover) or "on" (pressed).
QString RecordButtonPictureName(const QString& key, const QString& state);

}  // namespace vm
