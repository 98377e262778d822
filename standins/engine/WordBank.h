#pragma once
#include <QString>
#include <QStringList>

namespace vm::engine {

// The stand-in word bank that the local word-bank program Phrasomir and the
// web engine's word-bank page share. A query is an English word, "," and a
// code: "CNV", "CNJ", "CNP", "CVM", "CJM" ask for collocations of the word
// with the parts of speech the code names; "SN", "SV", "SJ" ask for words
// similar to the word as a noun, a verb or an adjective. A word alone (a
// similar word chosen in the suggestion pop-up) asks for its similar words.
struct WordBankAnswer {
  // The title line of the program's output file.
  QString title;
  // Each item: the English words, " >> " and what they mean in Traditional
  // Chinese ("make a decision >> 做決定"). Empty when nothing was found.
  QStringList items;

  bool found() const { return !items.isEmpty(); }
};

// The text the word bank answers with when it knows nothing for a query.
inline const QString kWordBankNotFound = QStringLiteral("找不到");

WordBankAnswer LookUpWordBank(const QString& query);

}  // namespace vm::engine
