#pragma once
#include <QString>

namespace vm {

// How the statistics pages write values they did not make themselves (codes,
// names, outlines, sentences), so that no value can change the page.

// The text as HTML character data or attribute value: & < > " ' escaped.
QString HtmlText(const QString& text);

// The text as the inside of a single-quoted script string: every character
// that could end the string, the script or the element, and "%" (a
// "javascript:" address is percent-decoded before it runs), is written as a
// \uXXXX escape. Put the answer through HtmlText when it stands in an
// attribute.
QString ScriptQuotedText(const QString& text);

// A count as a whole number with the grouping separator of the program's
// locale (1234 gives "1,234" in the learner's Traditional Chinese locale).
QString GroupedCount(qint64 count);

}  // namespace vm
