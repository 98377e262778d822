#pragma once
#include <QString>
#include <optional>

namespace vm {

class CheckSteps;

// The local engine client of the main bar (PassStringToEngineLocal): checks
// the sentence of the input box with the engine program lexomir2 of the
// engine folder, talking to it through the exchange file registry.set.
class LocalEngineClient {
 public:
  // The engine program's file name in the engine folder.
  static inline const QString kEngineProgram = QStringLiteral("lexomir2");

  explicit LocalEngineClient(CheckSteps& steps);

  // Another program name in the engine folder (tests run their own engines,
  // so that no other lexomir2 of the user is ever ended).
  void SetEngineProgram(const QString& name) { program_ = name; }

  // Returns when the check has ended or stopped; EngineResult then holds
  // "PASS", "ERRS", "WARN" or "STOP" (unchanged after a failed character test).
  void PassStringToEngineLocal();

 private:
  // The engine's result page at `path`, scrambled for the decode page; the
  // page file is deleted. Nothing when the engine named no page.
  static std::optional<QString> TakeResultPage(const QString& path);
  // The collocation list for the pop-up: the list text, or the real path of
  // a list file in the engine folder; empty when there is nothing to show.
  QString CollocationList() const;

  CheckSteps& steps_;
  QString program_ = kEngineProgram;
};

}  // namespace vm
