#pragma once
#include <QList>
#include <QString>

#include "essay/EssayReportEntries.h"
#include "essay/EssayReportRows.h"

namespace vm {

// The report page of an essay (rows in, HTML out): every sentence in the
// colour of its outcome; a sentence with errors opens a detail block with
// each wrong version, its error outline and a "cmd:show:" link to the
// engine page of that version; a warning with a kept engine page links to
// that page; an interrupted essay marks the place where its check stopped
// and says so above the totals of sentences, words and errors. The icons
// come from `imageRoot` + "_images/". Every value from the records is
// written escaped, so no stored text can add markup or commands to the page.
QString BuildEssayReportPage(const EssayReportRows& rows, const QList<EssayReportEntry>& entries,
                             const QString& imageRoot);

// The checksum under which the engine page of a shown sentence is kept:
// MD5 of the text without "*" marks and blanks.
QString ReportPageChecksum(const QString& shownSentence);

}  // namespace vm
