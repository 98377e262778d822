/*
 * Carries out a click on a suggestion link: it takes the value out of the link, sets the word-bank
 * mode and drives the installed look-up window. The return value only says whether the link was a
 * choice, so it is true even when no look-up could run.
 */
#include "checking/bar/SuggestChoice.h"

#include "checking/bar/CollocationLookup.h"
#include "checking/bar/SuggestList.h"
#include "checking/bar/SuggestPage.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"

namespace vm {

bool ChooseSuggestion(int tab, const QString& url) {
  if (!IsSuggestChoice(url) || (tab != 0 && tab != 1)) return false;
  const QString value = SuggestChoiceValue(url);
  // A collocation whose parts of speech fit no code has no value to look up.
  if (value.isEmpty()) return true;
  // Set before the look-up is called, because PassEngineCheckWBank takes the kind of look-up from
  // this mode.
  App().handoff.WordBankMode = tab == 0 ? QStringLiteral("collo") : QStringLiteral("similar_2");
  CollocationLookup* lookup = InstalledCollocationLookup();
  if (!lookup) return true;
  lookup->PassEngineCheckWBank(value);
  if (tab == 1) return true;

  lookup->Show();
  LetEventsRun();
  lookup->picTabs_Click(2);
  LetEventsRun();
  // For "rain,CNV" the keyword is "rain" and the code "CNV" selects options 0 and 0. An unknown
  // code leaves both selections as they are.
  lookup->SetKeyword(0, value.section(QLatin1Char(','), 0, 0));
  if (const std::optional<PartOfSpeechOptions> options =
          OptionsOfCode(value.section(QLatin1Char(','), 1, 1))) {
    lookup->SelectWordPartOfSpeech(options->word);
    lookup->SelectPartnerPartOfSpeech(options->partner);
  }
  LetEventsRun();
  return true;
}

}  // namespace vm
