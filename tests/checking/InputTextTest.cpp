#include <gtest/gtest.h>

#include "checking/InputText.h"
#include "startup/TextUtils.h"

namespace vm::test {
namespace {

TEST(InputText, NormalisationReplacesEachSignInItsOwnPass) {
  struct Case {
    const char16_t* typed;
    const char16_t* checked;
  };
  const Case cases[] = {
      {u"It\u2019s mine\uFF0C I think\uFF0E", u"It's mine, I think."},
      {u"two  blanks", u"two blanks"},
      {u"three   blanks", u"three  blanks"},
      {u"four    blanks", u"four  blanks"},
      {u"five     blanks", u"five   blanks"},
      {u" \u2019 ", u" ' "},
      // The comma pass runs before the blank pass: no blank pair is made later.
      {u"a \uFF0C  b", u"a , b"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    const QString typed = QString::fromUtf16(c.typed);
    EXPECT_EQ(NormaliseInputText(typed), QString::fromUtf16(c.checked)) << typed.toStdString();
  }
}

TEST(InputText, CharacterTestAcceptsCodes32To122Only) {
  struct Case {
    const char16_t* text;
    bool ok;
  };
  const Case cases[] = {
      {u"Tom & Jerry (cats) say \"hi\" @home!", true},
      {u"z", true},
      {u"{", false},
      {u"~", false},
      {u"tab\there", false},
      {u"\u2018", false},  // the left quotation mark is not replaced
      {u"I like \u860B\u679C", false},
      {u"\u201CQuoted\u201D", false},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(IsAsciiText(NormaliseInputText(text)), c.ok) << text.toStdString();
  }
  EXPECT_TRUE(IsAsciiText(NormaliseInputText(QString::fromUtf16(u"It\u2019s\uFF0C ok\uFF0E"))));
}

TEST(InputText, KeyFilterDropsTheFourteenSignsOnly) {
  const QString dropped = "@!#%^_&*()\"<>/";
  for (int key = 0; key < 128; ++key) {
    const bool drop = dropped.contains(QChar(key));
    EXPECT_EQ(FilterInputKey(static_cast<int16_t>(key)), drop ? 0 : key) << key;
  }
}

}  // namespace
}  // namespace vm::test
