#pragma once
#include <QString>
#include <functional>

namespace vm {

// What the topic chooser, the own-topic dialog and the essay list need of
// the essay window and of the view of the essay as first typed. The essay
// window's part of the program installs them; a hook not installed does
// nothing.
struct EssayWindowHooks {
  // Unloads the essay window (closing it when it is open).
  std::function<void()> UnloadEssayWindow;
  // Unloads the view of the essay as first typed.
  std::function<void()> UnloadFirstTextView;
  // Shows the essay window, modeless; its loading takes the topic from
  // CurrentWorkId, CurrentWorkTitle and SelfTopicMode.
  std::function<void()> ShowEssayWindow;
  // ShowEssayResultHtml of the essay window: the report of a stored essay.
  std::function<void(const QString& essayId, bool review)> ShowEssayResultHtml;
};

void SetEssayWindowHooks(EssayWindowHooks hooks);
const EssayWindowHooks& InstalledEssayWindowHooks();

// The calls, each doing nothing while its hook is not installed.
void UnloadEssayWindowNow();
void UnloadFirstTextViewNow();
void OpenEssayWindow();
void OpenEssayReport(const QString& essayId, bool review);

}  // namespace vm
