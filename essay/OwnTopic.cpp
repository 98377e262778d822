/*
 * Settles an own topic's title and passes it on, with a new work id, through the shared handoff
 * state.
 */
#include "essay/OwnTopic.h"

#include "startup/AppState.h"
#include "startup/RecordIds.h"
#include "startup/TextUtils.h"

namespace vm {

QString DefaultOwnTopicTitle() { return GetEssayTitle(QString()); }

QString BeginOwnTopic(const QString& typedTitle) {
  // Trimmed after the marker is gone, so a marker between blanks also ends up empty and takes the
  // default.
  QString title = WithoutUploadMarker(typedTitle).trimmed();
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
