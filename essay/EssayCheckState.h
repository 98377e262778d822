#pragma once
#include <QDate>
#include <QString>
#include <functional>

namespace vm {

// The essay window's state of a check, shared by the check and its engine
// clients. The texts and positions that other windows read (the essay's
// texts, EssayPos, CurrentSentence, EngineResult...) are in App().handoff.
struct EssayCheckState {
  bool CheckRunning = false;    // from the end of the validation until the report
  bool BreakRequested = false;  // the learner asked to break the check off
  // Whether the next sentence found gets a new sentence id: false only right
  // after a correction, so the corrected text keeps the wrong sentence's id.
  bool NewEssaySIdFlag = true;
  QString CurrentEssaySId;
  int EssaySentLen = 0;
  // The checksum of the page an engine client kept for the sentence it has
  // just checked; empty when none.
  QString EngineHtmChecksum;

  // The local engine's program in the engine folder and the check code made
  // afresh for each check (also sent to the web engine).
  QString EngineProgramName = QStringLiteral("lexomir2");
  QString EssayCheckCode;

  // Today's date, for the rows a check stores (tests give a fixed one).
  std::function<QDate()> Today = [] { return QDate::currentDate(); };
};

}  // namespace vm
