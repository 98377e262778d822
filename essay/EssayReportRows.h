#pragma once
#include <QHash>
#include <QList>
#include <QString>

namespace vm {

// The rows that the report of one essay is made of, as they are stored
// (apostrophes as U+2019), each text value trimmed of blanks.

struct ReportOkRow {
  QString essaySId;
  QString haveHtm;
  QString sentence;
};

struct ReportErrorRow {
  QString essaySId;
  QString sentence;  // the engine's marked version, wrong parts between "*"
  QString errcode;
};

struct EssayReportRows {
  bool found = false;  // the essay row exists
  QString workId;
  QString finalSet;
  QString orgEssay;
  QString newEssay;
  QString quiz;
  QList<ReportOkRow> okByEssaySId;  // the essay's oksentence rows by essaySId, then as stored
  QList<ReportOkRow> okBySid;       // the same rows by sid
  QList<ReportErrorRow> errors;     // the essay's errsentence rows by id
  // The outline of each error code of the catalogue that the rows use.
  QHash<QString, QString> outlines;

  bool Interrupted() const { return finalSet == QLatin1String("A"); }
  // The error rows of one sentence place, in the order of `errors`.
  QList<ReportErrorRow> ErrorsOf(const QString& essaySId) const;
  // Whether an oksentence row of the essay has this sentence place.
  bool HasOkRow(const QString& essaySId) const;
};

// Reads the essay row, its sentence rows from the learner's database and the
// outlines of their error codes from the error catalogue. A database that
// cannot be read gives what could be read; a missing essay row gives
// found false.
EssayReportRows ReadEssayReportRows(const QString& essayId);

}  // namespace vm
