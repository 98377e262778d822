#include "checking/SentenceCheck.h"

#include "checking/InputText.h"
#include "checking/MainBarView.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/ServerRequests.h"
#include "startup/TextUtils.h"
#include "startup/skin/WordBankQuery.h"

namespace vm {
namespace {

constexpr int16_t kEnterKey = 13;

}  // namespace

SentenceCheck::SentenceCheck(MainBarView& view, EngineWaitTimer& timer)
    : view_(view), steps_(view, timer), local_(steps_), web_(steps_) {}

int16_t SentenceCheck::txtInput_KeyDown(int16_t keyCode, int16_t) {
  if (keyCode != kEnterKey) return keyCode;
  const bool essayChecking = App().handoff.EssayChecking;
  // During an essay check Enter hands a correction over, which the essay
  // waits for; otherwise nothing starts while a check runs.
  if (App().handoff.CheckBusy && !essayChecking) return 0;
  // A correction goes into the essay, whose upload "<@>" would cut apart;
  // the bar's key filter keeps it out of typed text, but not of pasted text.
  const QString text =
      TrimBlanks(essayChecking ? WithoutUploadMarker(view_.InputText()) : view_.InputText());
  if (text.isEmpty()) {
    // While an essay check waits for a correction, an empty one is no
    // answer: the learner is asked for it and the box keeps the focus.
    // Otherwise an empty box does nothing.
    if (essayChecking) {
      Prompts().MessageBox("14003", 1, "OK", "0");
      view_.FocusInput();
    }
    return 0;
  }
  // Typographic quotation marks and full-width signs are no Chinese: they are
  // checked as their ASCII forms.
  const QString chinesePart = PrepareWordBankQuery("CHECK_CHINESE", AsciiPunctuation(text));
  if (!chinesePart.isEmpty()) {
    TranslateInput(text, chinesePart);
  } else if (essayChecking) {
    App().handoff.EngineResult = text;
  } else {
    MarkNeedSync();
    PassStringToEngine();
  }
  return 0;
}

bool SentenceCheck::IsChecking() const { return App().handoff.CheckBusy; }

int16_t SentenceCheck::txtInput_KeyPress(int16_t keyAscii) const {
  return FilterInputKey(keyAscii);
}

bool SentenceCheck::PassStringToEngine() {
  bool& busy = App().handoff.CheckBusy;
  if (busy) return false;
  busy = true;
  if (App().env.UseWebEngine) {
    web_.PassStringToEngineWeb();
  } else {
    local_.PassStringToEngineLocal();
  }
  busy = false;
  return true;
}

void SentenceCheck::TranslateInput(const QString& text, const QString& chinesePart) {
  // The windows take input while the translation request waits: a second
  // Enter or a re-check meanwhile is refused like one during a check. During
  // an essay check the flag is the essay's and stays set.
  bool& busy = App().handoff.CheckBusy;
  const bool busyBefore = busy;
  busy = true;
  App().handoff.ChineseQuery = chinesePart;
  Prompts().ProgressMsgBox("10003", 0, "", "0");
  LetEventsRun();
  TranslationEnd end = TranslationEnd::NoAnswer;
  const QString translation = TranslateText(text, &end);
  busy = busyBefore;
  Prompts().closeForm();
  LetEventsRun();
  // Without a translation the learner is told why and the text stays as it
  // was: a text the engine could not translate is to be put in other words
  // or typed in English; a wait that ran out is the engine's time-out, and an
  // engine that could not be reached is the network's fault.
  if (translation.isEmpty()) {
    switch (end) {
      case TranslationEnd::ProgramEnding:
        return;
      case TranslationEnd::TimedOut:
        Prompts().MessageBox("39", 1, "OK", "1");
        break;
      case TranslationEnd::NoAnswer:
        Prompts().MessageBox("1", 1, "OK", "1");
        break;
      case TranslationEnd::Refused:
      case TranslationEnd::Translated:
        Prompts().MessageBox("13011", 1, "OK", "0");
        break;
    }
    view_.FocusInput();
    return;
  }
  view_.SetInputText(translation);
  view_.SetInputSelection(static_cast<int>(translation.size()), 0);
}

}  // namespace vm
