#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace vm {

// The page of the stored wrong sentences of one error code: one paragraph
// per sentence on a light page with a fixed background picture.

// The paragraph of one stored sentence (the engine's marked form): the "*"
// marks are dropped, the text between the first and the second mark, the
// third and the fourth, and so on, stands on white; with an odd number of
// marks the text after the last mark does too. The text is HTML-escaped and
// shown as stored (a stored U+2019 stays U+2019).
QString GetSentenceStyle(const QString& sentence);

// The whole page: each sentence trimmed, then styled, in the order given.
QString BuildErrSentencePage(const QStringList& sentences, const QString& backgroundUrl);

// The sentences of `errcode` in the learner's records at `userDb` (the code
// compared without case), in the order they were stored, leaving out rows
// the learner deleted ('D'); nothing when the records cannot be read.
std::optional<QStringList> ReadErrSentences(const QString& userDb, const QString& errcode);

}  // namespace vm
