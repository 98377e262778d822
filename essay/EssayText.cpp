#include "essay/EssayText.h"

#include <QList>
#include <QRegularExpression>

#include "checking/InputText.h"
#include "startup/TextUtils.h"

namespace vm {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

int leadingBlanks(const QString& text) {
  int n = 0;
  while (n < text.size() && text[n] == QChar(' ')) ++n;
  return n;
}

int trailingBlanks(const QString& text) {
  int n = 0;
  while (n < text.size() && text[text.size() - 1 - n] == QChar(' ')) ++n;
  return n;
}

// For every character of the working text, its index in the essay.
QList<int> workingTextIndexes(const QString& essay) {
  const int from = leadingBlanks(essay);
  const int to = static_cast<int>(essay.size()) - trailingBlanks(essay);
  QList<int> indexes;
  for (int k = from; k < to; ++k) {
    if (essay[k] == QChar('\r') && k + 1 < to && essay[k + 1] == QChar('\n')) {
      ++k;
      continue;
    }
    indexes << k;
  }
  // The second trim: blanks that the removed line breaks left at either end.
  while (!indexes.isEmpty() && essay[indexes.first()] == QChar(' ')) indexes.removeFirst();
  while (!indexes.isEmpty() && essay[indexes.last()] == QChar(' ')) indexes.removeLast();
  return indexes;
}

}  // namespace

QString WithCrLfLineBreaks(const QString& text) {
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n|\u2028|\u2029"));
  return QString(text).replace(lineBreak, kCrLf);
}

QString NormaliseEssayText(const QString& typed) {
  return NormaliseInputText(WithCrLfLineBreaks(typed));
}

QString EssayWorkingText(const QString& essay) {
  return TrimBlanks(TrimBlanks(essay).remove(kCrLf));
}

QString EssayRefusal(const QString& essay) {
  const QString work = EssayWorkingText(essay);
  if (work.isEmpty()) return QStringLiteral("14001");
  const QChar last = work.back();
  if (last != QChar('.') && last != QChar('?') && last != QChar('!') && last != QChar('\r')) {
    return QStringLiteral("14004");
  }
  if (!IsAsciiText(work)) return QStringLiteral("13001");
  return QString();
}

QString CorrectEssay(const QString& essay, const QString& wrong, const QString& corrected,
                     int workStart, int workLength) {
  if (!wrong.isEmpty() && essay.contains(wrong)) return QString(essay).replace(wrong, corrected);
  const QList<int> indexes = workingTextIndexes(essay);
  const int first = workStart - 1;
  const int last = first + workLength - 1;
  if (workLength < 1 || first < 0 || last >= indexes.size()) return essay;
  const int from = indexes[first];
  return QString(essay).replace(from, indexes[last] - from + 1, corrected);
}

}  // namespace vm
