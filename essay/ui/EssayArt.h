#pragma once
#include <QList>
#include <QString>

#include "startup/ui/ArtKit.h"

namespace vm {

// The pictures of the essay windows, drawn in code: the backgrounds of the
// essay window ("essay_background") and of the first-text view
// ("essay_compare_background"), and the six picture buttons in their three
// states (see EssayButtonPictureName). The build writes them into the
// program folder's ui/.
const QList<ArtPicture>& EssayArtPictures();

// The picture of a button: `kind` "picButtons" (0 "取消", 1 "送出",
// 2 "查看題目") or "picCommands" (0 "未修原文", 1 "繼續編輯", 2 "開新短文"),
// `state` "off" (normal), "over" (hover) or "on" (pressed).
QString EssayButtonPictureName(const QString& kind, int index, const QString& state);

}  // namespace vm
