#include "records/LikePattern.h"

namespace vm {

QString LikePrefixPattern(const QString& prefix) {
  QString pattern;
  pattern.reserve(prefix.size() + 1);
  for (const QChar c : prefix) {
    if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
      pattern += QLatin1Char('\\');
    pattern += c;
  }
  return pattern + QLatin1Char('%');
}

}  // namespace vm
