#pragma once
#include <QString>

namespace vm {

// How the essay pages (topic lists, essay list) write values they did not
// make themselves: titles, dates, ids from the server or the learner's rows.
// Whatever such a value holds, it stays text and never changes the page.

// The text as HTML character data or attribute value: & < > " ' escaped.
QString EssayPageText(const QString& text);

// The text as the inside of a single-quoted script string: every character
// other than letters, digits, "_", "-" and "." is written as a \uXXXX
// escape, so it can end neither the string nor the attribute around it, and
// a "javascript:" address (which is percent-decoded before it runs) reads
// it unchanged. Put the answer through EssayPageText when it stands in an
// attribute.
QString EssayScriptText(const QString& text);

// A count as a whole number with the digit grouping of the learner's
// Traditional Chinese locale (1234 gives "1,234").
QString EssayGroupedNumber(qint64 count);

// A link text in a hover font: `base` colour, yellow while the mouse is
// over it; the text is written as it stands (the caller escapes). Closes the
// link around it ("</font></a>").
QString HoverFontLink(const QString& base, const QString& text);

}  // namespace vm
