/*
 * Interprets an engine's codes and lists by exact comparison, so "00" has no result word and " 0"
 * counts as a list.
 */
#include "checking/EngineAnswer.h"

namespace vm {

std::optional<QString> ResultWordOf(const QString& resultCode) {
  if (resultCode == QLatin1String("0")) return QStringLiteral("PASS");
  if (resultCode == QLatin1String("1")) return QStringLiteral("ERRS");
  if (resultCode == QLatin1String("2")) return QStringLiteral("WARN");
  return std::nullopt;
}

bool HasSuggestions(const QString& list) { return !list.isEmpty() && list != QLatin1String("0"); }

}  // namespace vm
