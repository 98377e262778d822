#include "records/SentenceRecheck.h"

#include "platform/WaitUntil.h"
#include "records/RecordsBar.h"
#include "startup/AppState.h"

namespace vm {

void RecheckSentence(RecordsBar& bar, const QString& sentence) {
  // Refused while another check runs: the bar keeps the text of that check.
  if (App().handoff.CheckBusy) return;
  bar.SetInputText(sentence);
  LetEventsRun();
  bar.SetInputSelection(0, static_cast<int>(sentence.size()));
  bar.SetInputSelFontName(QStringLiteral("Arial"));
  bar.SetInputSelColor(kRecheckColour);
  App().handoff.RecheckNoSave = true;
  bar.PassStringToEngine();
  App().handoff.RecheckNoSave = false;
}

}  // namespace vm
