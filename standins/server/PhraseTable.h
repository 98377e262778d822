#pragma once
#include <QString>

namespace vm::standin {

// The English of a Chinese phrase from the server's built-in phrase table;
// an empty text when the phrase is not in it. Blanks and a closing
// punctuation mark of the phrase are ignored.
QString TranslatePhrase(const QString& chinese);

}  // namespace vm::standin
