#pragma once
#include <QString>

namespace vm {

// The page of the first-text view: the essay as the learner first typed it,
// bold on pale yellow, one line break per CR LF pair. The text is written
// escaped, so "<" and "&" show as typed and never become markup.
QString BuildFirstTextPage(const QString& text);

}  // namespace vm
