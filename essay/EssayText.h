#pragma once
#include <QString>

namespace vm {

// Every line break (CR LF, a lone CR or LF, U+2028, U+2029) as CR LF, the
// form in which the essay is kept and stored.
QString WithCrLfLineBreaks(const QString& text);

// The essay as the check keeps and stores it: the normalisation of a
// sentence of the main bar (NormaliseSentenceText: typographic quotation
// marks, the signs of a Chinese input method and full-width forms as ASCII,
// each pair of blanks one blank), with every line break written as CR LF
// whatever form the input box gave it.
QString NormaliseEssayText(const QString& typed);

// The working text that the check divides into sentences: the lines of the
// essay joined into one. A line break between two lines, together with any
// blanks around it, counts as one blank; blanks and line breaks at either
// end are no part of it.
QString EssayWorkingText(const QString& essay);

// Why an essay cannot be checked: message 14001 for an empty text, 14004
// when its working text does not end with ".", "?", "!" or a carriage
// return, 13001 when it holds a character outside codes 32 to 122. Empty
// when it can be checked.
QString EssayRefusal(const QString& essay);

// Carries a correction into the essay: every occurrence of the wrong
// sentence is replaced by the corrected one (case-sensitive). When the wrong
// sentence does not occur as such (it spans a line break of the essay), the
// stretch it covers in the working text (1-based `workStart`, `workLength`)
// is replaced where it stands in the essay instead.
QString CorrectEssay(const QString& essay, const QString& wrong, const QString& corrected,
                     int workStart, int workLength);

}  // namespace vm
