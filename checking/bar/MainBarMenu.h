#pragma once
#include <QString>
#include <functional>

namespace vm {

class MainBarView;

// The windows that the main bar's menu opens. They belong to the records,
// essay and account parts of the program, which install them; a window not
// installed makes its command do nothing.
struct MenuWindows {
  // The sentence list: fills its page (ShowDaySentences, loading it when
  // needed), then shows it.
  std::function<void(const QString& mode, const QString& dates)> ShowDaySentences;
  std::function<void()> ShowSentences;
  // The daily record: unloaded, then shown (its loading recounts the days).
  std::function<void()> UnloadDiary;
  std::function<void()> ShowDiary;
  // The collocation and example look-up.
  std::function<void()> ShowCollocation;
  // The error statistics: unloaded, its page built (GetHtmlListAllErrType),
  // then shown.
  std::function<void()> UnloadErrList;
  std::function<void()> GetHtmlListAllErrType;
  std::function<void()> ShowErrList;
  // The essay topic chooser.
  std::function<void()> ShowEssayInputEdu;
  // The feedback form on the last checked sentence.
  std::function<void()> ShowFeedback;
  // The settings window: unloaded (its unload clears SetupOpen), then shown.
  std::function<void()> UnloadSetup;
  std::function<void()> ShowSetup;
};

// The main bar's eleven menu commands (imgMenu_Click). Every window is shown
// modeless; the commands that ask first wait for the message box's answer.
class MainBarMenu {
 public:
  // `browserGoNavigate` opens an address in a tab of the browser window;
  // `closeApp` is the close procedure that ends the program.
  MainBarMenu(MainBarView& view, std::function<void(const QString& url, int tab)> browserGoNavigate,
              std::function<void()> closeApp);

  void SetWindows(MenuWindows windows) { windows_ = std::move(windows); }
  const MenuWindows& Windows() const { return windows_; }

  // Runs the command of picture `index` (0 to 10; any other does nothing).
  void imgMenu_Click(int index);

 private:
  void OpenEssayPractice();
  void OpenFeedback();
  void AskAndQuit();

  MainBarView& view_;
  std::function<void(const QString&, int)> browserGoNavigate_;
  std::function<void()> closeApp_;
  MenuWindows windows_;
};

}  // namespace vm
