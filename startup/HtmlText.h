#pragma once
#include <QLocale>
#include <QString>

namespace vm {

// How generated pages write values they did not make themselves (codes,
// names, titles, sentences, dates, ids, addresses), so that whatever a value
// holds, it stays text and never changes the page.

// The text as HTML character data or attribute value: & < > " ' escaped
// (the apostrophe as "&#39;").
QString HtmlText(const QString& text);

// The text as the value of a form field that the server must receive
// exactly: HtmlText, and CR and LF as character references, because the
// page's parser would turn a CR LF written as it stands into a lone LF.
QString HtmlFieldValue(const QString& text);

// The text as the inside of a single-quoted script string: every character
// that could end the string, the script or the element, and "%" (a
// "javascript:" address is percent-decoded before it runs), is written as a
// \uXXXX escape. Letters, digits, "_", "-", ".", the blank and the characters
// from U+0080 on (but the line and paragraph separators) stay readable. Put
// the answer through HtmlText when it stands in an attribute.
QString ScriptQuotedText(const QString& text);

// The same, with every character other than ASCII letters, digits, "_", "-"
// and "." written as a \uXXXX escape: the answer is plain ASCII.
QString ScriptQuotedAscii(const QString& text);

// A count as a whole number, always with the grouping separator of `locale`
// (the program's locale unless one is given): 1234 gives "1,234" in the
// learner's Traditional Chinese locale.
QString GroupedCount(qint64 count, const QLocale& locale = QLocale());

// The learner's Traditional Chinese (Taiwan) locale, for pages that group
// their numbers that way whatever the program's locale.
QLocale TaiwanLocale();

}  // namespace vm
