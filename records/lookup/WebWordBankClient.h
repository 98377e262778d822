#pragma once
#include <QString>
#include <optional>

namespace vm {

class WordBankSteps;

// The web word-bank client (PassEngineCheckWBankWeb): posts the query to the
// web engine's page p_passWebEngine_wbank.asp until it answers "OK_" or the
// wait runs out.
class WebWordBankClient {
 public:
  // The web engine's word-bank page, relative to WebEngineRoot.
  static inline const QString kWordBankPage = QStringLiteral("p_passWebEngine_wbank.asp");

  explicit WebWordBankClient(WordBankSteps& steps);

  // Returns when the look-up and its display are finished.
  void PassEngineCheckWBankWeb(const QString& query);

 private:
  enum class Round { NoAnswer, Answered, ProgramEnding };
  // One round: find the engine, test it, ask it.
  Round AskOnce(const QString& query);
  void ShowAnswer(bool fromPopup);

  WordBankSteps& steps_;
  QString result_;
};

}  // namespace vm
