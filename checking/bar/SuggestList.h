#pragma once
#include <QList>
#include <QString>
#include <optional>

#include "checking/EngineAnswer.h"

namespace vm {

// One row of the suggestion pop-up: the value sent when it is chosen and the
// label the learner sees.
struct SuggestRow {
  QString value;
  QString label;
  bool operator==(const SuggestRow&) const = default;
};

// The value of a collocation label (the word, a blank, its part of speech, a
// blank, "+", a blank, the partner's part of speech): the word, "," and the
// look-up code of the two parts of speech (CNV, CNJ, CNP, CVM or CJM); empty
// when no code fits. A label with fewer fields reads the missing ones as
// empty.
QString GetSuggestParameter(const QString& label);

// The rows of a list given as text: items joined by ",", each trimmed of
// blanks, empty items skipped. "COL" items are collocation labels; "SYN"
// items are "value||label" (an item without "||" or with an empty part is
// dropped); any other kind gives no rows.
QList<SuggestRow> SuggestRowsFromText(const QString& kind, const QString& list);

// A list may name a file of the engine, one collocation label a line. Such a
// list is taken from the file only when it is the full path of a regular file
// inside the engine folder; any other text is a list of items.
std::optional<QString> SuggestListFile(const QString& list);

// The rows of a list: for the local engine's list that names its list file,
// the rows of that file (read and deleted); otherwise the items of the text.
QList<SuggestRow> SuggestRows(const QString& kind, const QString& list, SuggestListOrigin origin);

// The collocation rows of a list file (Big5, one label a line, lines trimmed,
// empty lines skipped); the file is deleted afterwards. A file that cannot
// be read gives no rows.
QList<SuggestRow> SuggestRowsFromFile(const QString& path);

// The look-up window's part-of-speech options for a code: `word` is the index
// of optPara1 (0 noun, 1 verb, 2 adjective), `partner` that of optPara2 (0
// verb, 1 adverb, 2 adjective, 3 preposition). None for an unknown code.
struct PartOfSpeechOptions {
  int word = 0;
  int partner = 0;
};
std::optional<PartOfSpeechOptions> OptionsOfCode(const QString& code);

}  // namespace vm
