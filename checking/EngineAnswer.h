#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

namespace vm {

// What an engine answered for one sentence.
struct EngineAnswer {
  QString resultCode;      // "0" correct, "1" error, "2" warning
  QString errorCodeText;   // the engine's error code text ("0" when correct)
  QString markedSentence;  // the wrong parts between "*" (errors and warnings)
  QString pagePath;        // the web engine's result page, relative to its root
  QString collocations;    // list for the pop-up: "," joined, a list file, or "0"/empty
  QString similarWords;    // the same for similar words
};

// The result word of a result code: "PASS", "ERRS" or "WARN"; none for any
// other code (EngineResult then keeps its value).
std::optional<QString> ResultWordOf(const QString& resultCode);

// A suggestion list that holds something: neither empty nor "0".
bool HasSuggestions(const QString& list);

// Who gave a suggestion list. Only the local engine writes list files on the
// learner's machine; a web engine's list is always items, whatever it names,
// so that no reply from the network can make the pop-up read or delete a
// file.
enum class SuggestListOrigin { WebEngine, LocalEngine };

// Colours of the checked sentence in the input box.
inline constexpr quint32 kCorrectColour = 0x99CC00;  // RGB(153, 204, 0)
inline constexpr quint32 kMistakeColour = 0xFF3C3C;  // RGB(255, 60, 60), warnings too

}  // namespace vm
