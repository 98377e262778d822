#pragma once
#include <QString>

#include "standins/engine/CheckResult.h"

namespace vm::engine {

class SpellChecker;

// Checks one English sentence with the learner-error rules and the spelling
// dictionary; a correct sentence also gets collocations and similar words.
CheckResult CheckSentence(const QString& sentence, SpellChecker& speller);

// The same with the process's shared dictionary.
CheckResult CheckSentence(const QString& sentence);

}  // namespace vm::engine
