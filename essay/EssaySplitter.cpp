#include "essay/EssaySplitter.h"

#include <algorithm>

#include "startup/TextUtils.h"

namespace vm {
namespace {

constexpr QChar kCarriageReturn(13);
constexpr QChar kLineFeed(10);

// The `count` characters of `text` from 1-based position `from`, or an empty
// text when fewer are there.
QString piece(const QString& text, int from, int count) {
  if (from < 1 || from - 1 + count > text.size()) return QString();
  return text.mid(from - 1, count);
}

bool isBreak(QChar c) { return c == kCarriageReturn || c == kLineFeed; }

QString cleaned(const QString& buffer) {
  QString text = TrimBlanks(buffer);
  text.remove(kCarriageReturn);
  text.remove(kLineFeed);
  return TrimBlanks(text);
}

}  // namespace

bool IsAbbreviationDot(const QString& text, int i) {
  if (i < 1 || i > text.size() || text[i - 1] != QChar('.')) return false;
  const QString four = piece(text, i - 3, 4);
  const QString three = piece(text, i - 2, 3);
  const QString around = piece(text, i - 1, 4).toLower();
  if (four == QLatin1String("Mrs.")) return true;
  if (four.toLower() == QLatin1String("p.m.") || four.toLower() == QLatin1String("a.m."))
    return true;
  if (three == QLatin1String("Mr.") || three == QLatin1String("Dr.")) return true;
  if (three.toLower() == QLatin1String("pm.") || three.toLower() == QLatin1String("am."))
    return true;
  return around == QLatin1String("p.m.") || around == QLatin1String("a.m.");
}

bool IsEssaySentenceEnd(const QString& text, int i) {
  if (i < 1 || i > text.size()) return false;
  const QChar c = text[i - 1];
  if (c == QChar('?') || c == QChar('!') || c == kCarriageReturn) return true;
  return c == QChar('.') && !IsAbbreviationDot(text, i);
}

std::optional<EssaySentence> NextEssaySentence(const QString& workText, int start) {
  int from = std::max(start, 1);
  for (int i = from; i <= workText.size(); ++i) {
    if (!IsEssaySentenceEnd(workText, i)) continue;
    const QString sentence = cleaned(workText.mid(from - 1, i - from + 1));
    if (sentence.isEmpty()) {
      from = i + 1;
      continue;
    }
    // The sentence begins at the first character that the cleaning kept;
    // it covers the working text from there through its end mark (the same
    // as its length unless a line break inside it was dropped).
    int first = from;
    while (workText[first - 1] == QChar(' ') || isBreak(workText[first - 1])) ++first;
    return EssaySentence{sentence, first, i - first + 1, i};
  }
  return std::nullopt;
}

}  // namespace vm
