#pragma once
#include <QString>
#include <QtGlobal>

namespace vm {

// How the essay pages write values they did not make themselves (sentences,
// outlines, ids, roots), so that no value can change the page or run one of
// its commands.

// The text as HTML character data or attribute value: & < > " ' escaped.
QString EscapeForHtml(const QString& text);

// The text as the inside of a single-quoted script string: every character
// that could end the string, the script or the element is written as a
// \uXXXX escape. Put the answer through EscapeForHtml when it stands in an
// attribute.
QString EscapeForScriptString(const QString& text);

// A count as a whole number with the digit grouping of the learner's
// Traditional Chinese locale (1234 gives "1,234").
QString GroupedNumber(qint64 count);

}  // namespace vm
