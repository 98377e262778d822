#include "essay/EssayReportEntries.h"

#include "essay/EssaySplitter.h"
#include "essay/EssayText.h"
#include "startup/TextUtils.h"

namespace vm {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A stored row's text as the match sees it: without line breaks, "*" marks
// and blanks.
QString rowForMatch(const QString& text) {
  QString plain = text;
  plain.remove(kCrLf).remove(QLatin1Char('*')).remove(QLatin1Char(' '));
  return TrimBlanks(plain);
}

QString sentenceForMatch(const QString& sentence) {
  return TrimBlanks(QString(sentence).remove(QLatin1Char(' ')));
}

EssayReportEntry interruptedEntry(const EssayReportRows& rows, const QString& sentence,
                                  const std::function<QString()>& newKey) {
  const QString wanted = sentenceForMatch(sentence);
  bool passed = false;
  bool wrong = false;
  QString key;
  for (const ReportOkRow& row : rows.okBySid) {
    if (rowForMatch(row.sentence) != wanted) continue;
    passed = true;
    key = row.essaySId;
    break;
  }
  for (const ReportErrorRow& row : rows.errors) {
    if (rowForMatch(row.sentence) != wanted) continue;
    wrong = true;
    key = row.essaySId;
    // A wrong sentence whose place has a correct row was corrected later.
    if (rows.HasOkRow(row.essaySId)) passed = true;
    break;
  }
  QString colour = kReportColourNotReached;
  if (passed && wrong) {
    colour = kReportColourCorrected;
  } else if (passed) {
    colour = kReportColourCorrect;
  } else if (wrong) {
    colour = kReportColourStopped;
  }
  if (!passed && !wrong) key = newKey();
  return {key, colour, QStringLiteral("N"), sentence};
}

}  // namespace

QStringList SplitFirstText(const QString& orgEssay) {
  QStringList sentences;
  QString current;
  for (int i = 1; i <= orgEssay.size(); ++i) {
    const QChar c = orgEssay[i - 1];
    current += c;
    const bool end = c == QLatin1Char('?') || c == QLatin1Char('!') ||
                     (c == QLatin1Char('.') && !IsAbbreviationDot(orgEssay, i));
    if (!end) continue;
    // Its lines meet at a blank, as in the text the check divided.
    sentences.append(EssayWorkingText(current));
    current.clear();
  }
  return sentences;
}

QList<EssayReportEntry> EssayReportEntries(const EssayReportRows& rows,
                                           const std::function<QString()>& newKey) {
  QList<EssayReportEntry> entries;
  if (!rows.Interrupted()) {
    const QList<ReportOkRow>& ok = rows.okByEssaySId;
    for (qsizetype i = 0; i < ok.size(); ++i) {
      // A sentence corrected after a warning has a row for each wording at
      // its place; it is listed once, in the wording stored last.
      const bool laterWording =
          i + 1 < ok.size() && ok[i + 1].essaySId.compare(ok[i].essaySId, Qt::CaseInsensitive) == 0;
      if (laterWording) continue;
      entries.append({ok[i].essaySId, kReportColourUndecided, ok[i].haveHtm, ok[i].sentence});
    }
    return entries;
  }
  for (const QString& sentence : SplitFirstText(rows.orgEssay))
    entries.append(interruptedEntry(rows, sentence, newKey));
  return entries;
}

}  // namespace vm
