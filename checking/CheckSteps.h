#pragma once
#include <QString>
#include <optional>

namespace vm {

class EngineWaitTimer;
class MainBarView;

// The steps that both engine clients of the main bar share: the start of a
// check (normalisation, character test, disabled bar, progress box, fresh
// exchange file), the wait limit and stop path, and the end of a check
// (result word, NeedSync, colour, focus).
class CheckSteps {
 public:
  CheckSteps(MainBarView& view, EngineWaitTimer& timer);

  MainBarView& View() { return view_; }
  EngineWaitTimer& Timer() { return timer_; }

  // Normalises the input box in place (typographic and full-width signs as
  // ASCII too) and answers its text, the sentence of
  // the check. A sentence with a character outside 32 to 122 gets message
  // 13001 and the focus back in the box, and no sentence is answered:
  // nothing else has changed.
  std::optional<QString> TakeSentence();

  // Disables the bar; outside an essay check resets the essay hand-off state
  // and shows the progress box 3000; then resets the exchange file and
  // writes the sentence into it. False when the exchange file could not be
  // written (only the local engine reads it).
  bool BeginChecking(const QString& sentence);
  // The exchange file could not be written (a full disk): message 13012 at
  // once, then the stop path. An engine started now could only time out.
  void ExchangeFileNotWritten(bool closeDuringEssay);

  // The wait limit: timer off, message 39, then the stop path.
  void TimeOut(bool closeDuringEssay);
  // EngineResult "STOP", the progress box closed (during an essay check only
  // when `closeDuringEssay`), the bar enabled. Nothing is stored or coloured.
  void Stop(bool closeDuringEssay);

  // EngineResult takes the word of the result code (another code leaves it).
  void SetResultWord(const QString& resultCode);
  // Outside an essay check, after the suggestions: NeedSync "Y", the
  // progress box closed.
  void MarkForSyncAndCloseProgress();
  // Colour of the result (green for "0", else red), the bar enabled, the
  // focus on the hidden box.
  void ColourAndRelease(const QString& resultCode);

 private:
  MainBarView& view_;
  EngineWaitTimer& timer_;
};

// NeedSync = "Y" in setup.set: there is something new to synchronise.
void MarkNeedSync();

}  // namespace vm
