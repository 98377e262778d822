#pragma once
#include <QList>
#include <QString>

#include "startup/ui/ArtKit.h"

namespace vm {

// The pictures of the topic chooser ("topics_background", 短文寫作), the
// own-topic dialog ("owntopic_background") and the essay list
// ("collect_background", 我的短文), drawn in code; their picture buttons in
// three states (TopicsButtonPictureName) and the list's two check markers
// ("collect_check0" empty, "collect_check1" ticked). The build writes them
// into the program folder's ui/.
const QList<ArtPicture>& TopicsArtPictures();

// A button picture: `kind` "chooser" (0 "確定", 1 "取消", 2 "開新短文"; the
// own-topic dialog uses 0 and 1) or "collect" (0 "輸出", 1 "刪除",
// 2 "分析"); `state` "off", "over" or "on".
QString TopicsButtonPictureName(const QString& kind, int index, const QString& state);

}  // namespace vm
