#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "startup/ui/KeyFilter.h"

namespace vm {
namespace {

TEST(KeyFilter, LoginBoxKeepsOnlyAccountCharacters) {
  struct Case {
    const char* caseMode;
    bool allowSpace;
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {
      {"", false, "Ab c@+1-_.", "Abc1-_."},
      {"UPPER", false, "ab C", "ABC"},
      {"LOWER", true, "Ab C", "ab c"},
  };
  for (const Case& c : cases) {
    QLineEdit box;
    KeyFilter::InstallLoginFilter(&box, c.caseMode, c.allowSpace);
    QTest::keyClicks(&box, c.typed);
    EXPECT_EQ(box.text(), c.kept) << c.typed;
    QTest::keyClick(&box, Qt::Key_Left);  // moving keys are no characters
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.text(), QString(c.kept).chopped(1));
  }
}

TEST(KeyFilter, EssayBoxDropsKeysOutsideItsSet) {
  QLineEdit box;
  KeyFilter::InstallEssayFilter(&box);
  QTest::keyClicks(&box, "It is;5 [ok]?");
  QTest::keyClick(&box, Qt::Key_0, Qt::KeypadModifier);  // keypad 0: dropped
  QTest::keyClick(&box, Qt::Key_5, Qt::KeypadModifier);  // keypad 5: kept
  EXPECT_EQ(box.text(), "It is5 ok?5");
}

}  // namespace
}  // namespace vm
