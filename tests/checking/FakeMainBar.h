#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "checking/MainBarView.h"

namespace vm::test {

// The main bar as the checking logic sees it; records what was done to it.
class FakeMainBar : public MainBarView {
 public:
  QString InputText() const override { return text; }
  void SetInputText(const QString& value) override { text = value; }
  void SetInputSelection(int start, int length) override {
    selStart = start;
    selLength = length;
  }
  void SetInputSelColor(quint32 rgb) override { colour = rgb; }
  void FocusInput() override { ++inputFocus; }
  void FocusHiddenBox() override { ++hiddenFocus; }
  void SetEnabled(bool value) override {
    enabled = value;
    if (!value) ++disabledCount;
    if (onEnabled) onEnabled(value);
  }
  void Park() override { calls << "PARK"; }
  void Unpark() override { calls << "UNPARK"; }
  void DoCloseAppEffect() override { calls << "FADE"; }
  void NavigateSecondTab(const QString& url) override { navigated << url; }
  void SubmitFormPageInSecondTab(const QString& page) override { submitted << page; }
  void ShowSuggestWindow() override { suggest << "SHOW"; }
  void HideSuggestTabs() override { suggest << "HIDE_TABS"; }
  // A list of the local engine (which may name its list file) is recorded
  // as "COL file?:", one of the web engine as "COL:".
  void ShowSuggest(const QString& kind, const QString& list, SuggestListOrigin origin) override {
    suggest << kind + (origin == SuggestListOrigin::LocalEngine ? " file?:" : ":") + list;
  }

  QString text;
  int selStart = -1;
  int selLength = -1;
  std::optional<quint32> colour;
  int inputFocus = 0;
  int hiddenFocus = 0;
  bool enabled = true;
  int disabledCount = 0;
  std::function<void(bool)> onEnabled;
  QStringList calls;      // park, unpark, fade-out in order
  QStringList navigated;  // addresses opened in the browser window's second tab
  QStringList submitted;  // form pages submitted there
  QStringList suggest;    // calls of the suggestion pop-up
};

}  // namespace vm::test
