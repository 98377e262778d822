/*
 * Keeps one program-wide set of callbacks and forwards each call to its callback, if there is one.
 */
#include "essay/EssayWindowHooks.h"

namespace vm {
namespace {

EssayWindowHooks& hooks() {
  static EssayWindowHooks installed;
  return installed;
}

}  // namespace

// Replaces the whole set, so a callback left empty in the new one is gone even if it was installed
// before.
void SetEssayWindowHooks(EssayWindowHooks installed) { hooks() = std::move(installed); }

const EssayWindowHooks& InstalledEssayWindowHooks() { return hooks(); }

void UnloadEssayWindowNow() {
  if (hooks().UnloadEssayWindow) hooks().UnloadEssayWindow();
}

void UnloadFirstTextViewNow() {
  if (hooks().UnloadFirstTextView) hooks().UnloadFirstTextView();
}

void OpenEssayWindow() {
  if (hooks().ShowEssayWindow) hooks().ShowEssayWindow();
}

void OpenEssayReport(const QString& essayId, bool review) {
  if (hooks().ShowEssayResultHtml) hooks().ShowEssayResultHtml(essayId, review);
}

}  // namespace vm
