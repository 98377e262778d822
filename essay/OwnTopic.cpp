#include "essay/OwnTopic.h"

#include "startup/AppState.h"
#include "startup/RecordIds.h"

namespace vm {

QString DefaultOwnTopicTitle() { return GetEssayTitle(QString()); }

QString BeginOwnTopic(const QString& typedTitle) {
  // The upload joins title and texts with "<@>": a title never holds it.
  static const QString marker = QStringLiteral("<@>");
  QString title = typedTitle;
  while (title.contains(marker)) title.remove(marker);
  title = title.trimmed();
  if (title.isEmpty()) title = DefaultOwnTopicTitle();
  EngineHandoff& handoff = App().handoff;
  handoff.CurrentWorkTitle = title;
  handoff.SelfTopicMode = true;
  handoff.CurrentWorkId = NewRecordId();
  handoff.EssayResultFresh = false;
  return title;
}

bool ChooserFollowsCancel() { return App().env.EditionCode == u"VLQ" && App().handoff.WorkListOk; }

}  // namespace vm
