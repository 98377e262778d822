#include <gtest/gtest.h>

#include "standins/engine/WordBank.h"
#include "standins/engine/WordSuggestions.h"
#include "standins/engine/SentenceTokens.h"

namespace vm::engine {

// Every similar word the engine offers in the pop-up can be looked up in
// the word bank again; otherwise choosing it would always find nothing.
TEST(WordBank, EverySimilarWordOfferedCanBeLookedUpAgain) {
  for (const char* sentence : {"I have a good idea.", "It was a big decision."}) {
    SCOPED_TRACE(sentence);
    const WordSuggestions offered = SuggestForWords(SplitIntoTokens(sentence));
    ASSERT_FALSE(offered.similarWords.isEmpty());
    for (const QString& item : offered.similarWords) {
      const QString value = item.section(QStringLiteral("||"), 0, 0);
      const WordBankAnswer answer = LookUpWordBank(value);
      EXPECT_FALSE(answer.items.isEmpty()) << qPrintable(value);
    }
  }
  const WordBankAnswer great = LookUpWordBank("great");
  EXPECT_TRUE(great.items.join('\n').contains("good"));
  EXPECT_FALSE(great.items.join('\n').contains("great >>"));
}

}  // namespace vm::engine
