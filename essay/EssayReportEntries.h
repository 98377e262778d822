#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "essay/EssayReportRows.h"

namespace vm {

// One sentence of the report: its place in the essay (essaySId), the colour
// it is shown in, the page flag of its row and its text as stored.
struct EssayReportEntry {
  QString key;
  QString colour;
  QString haveHtm;
  QString sentence;
};

// Colours of the report's sentences.
inline const QString kReportColourUndecided = QStringLiteral("#NONE");  // decided from the rows
inline const QString kReportColourCorrect = QStringLiteral("#008000");
inline const QString kReportColourCorrected = QStringLiteral("#FF0000");
inline const QString kReportColourWarning = QStringLiteral("#FF6600");
inline const QString kReportColourNotReached = QStringLiteral("#B0B0B0");
inline const QString kReportColourStopped = QStringLiteral("#FF0066");

// The essay as first typed, divided again as the check divided it: a
// sentence ends at "?", "!" and a "." that belongs to no abbreviation (a line
// break ends none here); every end mark ends one, even a sentence that is
// only the mark; text after the last end mark is none. Each sentence comes
// with its lines joined as in the check's working text, and trimmed.
QStringList SplitFirstText(const QString& orgEssay);

// The report's sentences. A finished essay lists its oksentence rows in
// essaySId order, one per sentence place in its final wording (the row of
// that place stored last), their colour decided later. An essay whose check
// was broken off is divided again from the text as first typed; each
// sentence is matched with the stored rows (ignoring blanks, line breaks and
// the "*" marks): green passed, red wrong and corrected later, pink wrong
// where the check stopped, grey never reached. A sentence that matches no
// row gets a key from `newKey`.
QList<EssayReportEntry> EssayReportEntries(const EssayReportRows& rows,
                                           const std::function<QString()>& newKey);

}  // namespace vm
