#include "essay/EssayText.h"

#include <QList>
#include <QRegularExpression>

#include "checking/InputText.h"
#include "startup/TextUtils.h"

namespace vm {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isLineBreakAt(const QString& text, qsizetype k) {
  return text[k] == QChar('\r') && k + 1 < text.size() && text[k + 1] == QChar('\n');
}

// A blank of the working text: a blank of the essay, or a line break that
// stands for one.
bool isWorkingBlankAt(const QString& essay, qsizetype k) {
  return essay[k] == QChar(' ') || isLineBreakAt(essay, k);
}

// For every character of the working text, its index in the essay. A run of
// blanks and line breaks that holds a line break is one blank of the working
// text, at the index where the run begins: the two lines meet at a blank,
// never glued ("fun" and "We" give "fun We") nor with two blanks. Blanks at
// either end are no part of the working text.
QList<int> workingTextIndexes(const QString& essay) {
  const int n = static_cast<int>(essay.size());
  QList<int> indexes;
  int k = 0;
  while (k < n) {
    if (!isWorkingBlankAt(essay, k)) {
      indexes << k++;
      continue;
    }
    int end = k;
    bool holdsLineBreak = false;
    while (end < n) {
      if (isLineBreakAt(essay, end)) {
        holdsLineBreak = true;
        end += 2;
      } else if (essay[end] == QChar(' ')) {
        ++end;
      } else {
        break;
      }
    }
    if (holdsLineBreak) {
      indexes << k;
    } else {
      for (int j = k; j < end; ++j) indexes << j;
    }
    k = end;
  }
  while (!indexes.isEmpty() && isWorkingBlankAt(essay, indexes.first())) indexes.removeFirst();
  while (!indexes.isEmpty() && isWorkingBlankAt(essay, indexes.last())) indexes.removeLast();
  return indexes;
}

}  // namespace

QString WithCrLfLineBreaks(const QString& text) {
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n|\u2028|\u2029"));
  return QString(text).replace(lineBreak, kCrLf);
}

QString NormaliseEssayText(const QString& typed) {
  // Full-width signs can spell the upload's "<@>", which never comes into
  // an essay (typing and pasting keep it out as well).
  return WithoutUploadMarker(NormaliseSentenceText(WithCrLfLineBreaks(typed)));
}

QString EssayWorkingText(const QString& essay) {
  QString work;
  for (const int k : workingTextIndexes(essay))
    work += isLineBreakAt(essay, k) ? QChar(' ') : essay[k];
  return work;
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
