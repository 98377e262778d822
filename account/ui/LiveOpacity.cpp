#include "account/ui/LiveOpacity.h"

#include <QApplication>

#include "account/SetupChoices.h"
#include "startup/ui/MainBarWindow.h"
#include "startup/ui/SkinnedWindow.h"
#include "startup/ui/WindowHelpers.h"

namespace vm {
namespace {

SkinnedWindow* openWindowNamed(const QString& name) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() != name) continue;
    auto* skinned = qobject_cast<SkinnedWindow*>(window);
    if (skinned && skinned->IsLoaded()) return skinned;
  }
  return nullptr;
}

}  // namespace

void ApplyOpacityToOpenWindows(int opacity) {
  for (const QString& name : LiveOpacityWindowNames()) {
    SkinnedWindow* window = openWindowNamed(name);
    if (!window) continue;
    FadeState& fade = window->Fade();
    if (window->FadeRunning()) {
      if (fade.step() < 0) continue;
      fade.SetStepAndTarget(fade.step(), opacity);
    } else {
      // A later fade-out starts from what is shown.
      fade.SetCurrent(opacity);
    }
    SetFormOpacity(window, opacity);
  }
  if (QWidget* bar = MainBarWindow()) SetFormOpacity(bar, opacity);
}

}  // namespace vm
