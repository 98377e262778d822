// The web engine's "OK_" answer: any reply either is no answer or gives a
// result code the check knows, and the suggestion lists handed on are never
// joined by the reply's own item marker.
#include "checking/WebEngineExchange.h"
#include "platform/Cp950.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace vm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString reply = FromCp950(fuzz::InputBytes(data, size));
  const bool isAnswer = IsWebEngineAnswer(reply);
  const std::optional<EngineAnswer> answer = ParseWebEngineAnswer(reply);
  if (!answer) return 0;
  fuzz::Check(isAnswer, "only an \"OK_\" reply is an answer");
  fuzz::Check(ResultWordOf(answer->resultCode).has_value(), "an answer's code has a result word");
  for (const QString& list : {answer->collocations, answer->similarWords})
    fuzz::Check(!list.contains(QStringLiteral("<@>")), "lists are handed on joined by \",\"");
  return 0;
}
