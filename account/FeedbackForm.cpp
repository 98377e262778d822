#include "account/FeedbackForm.h"

#include "account/FeedbackPage.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/ServerRequest.h"
#include "startup/SettingsFile.h"
#include "startup/TextUtils.h"
#include "startup/skin/InputFilters.h"

namespace vm {
namespace {

QString engineKey(const QString& key) {
  return ReadWriteSetFile(App().env.EngineSettingsFile, "R", key);
}

// A refusal of the send: its message, answered before anything else runs.
bool refuse(const QString& id, const QString& captionKind = QStringLiteral("0")) {
  Prompts().MessageBox(id, 1, "OK", captionKind);
  return false;
}

}  // namespace

FeedbackSource ReadFeedbackSource() { return {engineKey("sentence"), engineKey("errcode")}; }

bool IsEmptyOrHint(const QString& remark) {
  const QString trimmed = remark.trimmed();
  return trimmed.isEmpty() || trimmed == kFeedbackHint;
}

int CharacterCount(const QString& text) { return static_cast<int>(text.toUcs4().size()); }

bool SendFeedback(const FeedbackSource& source, const FeedbackInput& input,
                  const FeedbackPost& post) {
  QString address;
  if (input.wantsAnswer) {
    address = TrimBlanks(input.email);
    if (!IsValidEmail(address)) return refuse("8");
  }
  if (IsEmptyOrHint(input.remark)) return refuse("9");
  if (CharacterCount(input.remark) > kRemarkSendLimit) return refuse("10");
  if (!IsServerOnline()) return refuse("1", "1");
  if (!post || !post(BuildFeedbackPage(source, input.remark, address))) return refuse("1", "1");
  const QString& file = App().env.EngineSettingsFile;
  ReadWriteSetFile(file, "W", "sentence", QString());
  ReadWriteSetFile(file, "W", "errcode", QString());
  Prompts().MessageBox("11", 0, "OK", "0");
  return true;
}

}  // namespace vm
