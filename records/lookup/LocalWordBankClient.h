#pragma once
#include <QString>
#include <optional>

namespace vm {

class WordBankSteps;

// The local word-bank client (PassEngineCheckWBankLocal): runs the word-bank
// program Phrasomir of the engine folder with the query and reads the output
// file it names under `collocationListHtm` in the exchange file registry.set.
class LocalWordBankClient {
 public:
  // The program's file name in the engine folder.
  static inline const QString kWordBankProgram = QStringLiteral("Phrasomir");
  // Ticks of the wait timer after which the program has not answered.
  static constexpr int kTickLimit = 5;

  explicit LocalWordBankClient(WordBankSteps& steps);

  // Another program name in the engine folder (tests run their own, so that
  // no Phrasomir of the user is ever ended).
  void SetWordBankProgram(const QString& name) { program_ = name; }

  // Returns when the look-up and its display are finished.
  void PassEngineCheckWBankLocal(const QString& query);

 private:
  // The real path of the output file the program named, once it has ended
  // and named one; none while there is no answer.
  std::optional<QString> Answer(qint64 pid) const;
  // Waits for the answer until the tick limit; none after a time-out.
  std::optional<QString> WaitForAnswer(qint64 pid);
  // Lists, shows or refuses the answer of the output file.
  void ShowAnswer(const QString& outputFile);

  WordBankSteps& steps_;
  QString program_ = kWordBankProgram;
};

}  // namespace vm
