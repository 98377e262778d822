#pragma once
#include <QDate>
#include <QString>

namespace vm {

// The essay record (a row of table `essay`) through its life: inserted
// unfinished ('A') when a check starts, keeping the corrections made so far
// when the check is broken off, finished ('N') with its corrected text when
// every sentence was checked, handed in ('Y') as the final version
// of its assignment. The updates change only the columns named; the upload
// flag keeps its value.

struct NewEssayRecord {
  QString essayId;
  QString workId;
  QString quiz;   // the title
  QString essay;  // the text as typed (orgEssay, and newEssay until the end)
  QDate day;      // the date the check started
};

// Inserts the row with upload 'N' and finalSet 'A'; texts are stored with
// their apostrophes as U+2019.
bool InsertEssayRecord(const NewEssayRecord& record);

// newEssay = the corrected text and finalSet 'N'.
bool FinishEssayRecord(const QString& essayId, const QString& newEssay);

// newEssay = the text with the corrections made so far, for a check broken
// off (finalSet stays 'A'): "繼續編輯" goes on from it, while the report
// still divides the text as first typed.
bool KeepEssayCorrections(const QString& essayId, const QString& newEssay);

// finalSet 'Y' for the row of that essay and assignment.
bool MarkEssayHandedIn(const QString& essayId, const QString& workId);

// True when an essay of the assignment has been handed in (finalSet 'Y').
// A database that cannot be read counts as one that has none.
bool HasHandedInEssay(const QString& workId);

}  // namespace vm
