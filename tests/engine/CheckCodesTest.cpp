/*
 * Tests two text codings with no server or database: the six-digit check codes, and the scrambled
 * form in which result pages travel. A scrambled text starts with a three-character checksum, and
 * UnscrambleText returns no value when the text does not fit it. The rotated encoding is also
 * tested by itself, for its padding and its way back.
 */
#include <gtest/gtest.h>

#include "checking/EngineCheckCode.h"
#include "checking/ResultScrambler.h"

namespace vm {
namespace {

// The range 33 to 126 leaves out the blank as well as control characters. An empty text passes.
bool IsPrintableAscii(const QString& text) {
  for (QChar c : text) {
    if (c.unicode() < 33 || c.unicode() > 126) return false;
  }
  return true;
}

TEST(EngineCheckCode, FreshCodesPassAndAlteredCodesFail) {
  for (int i = 0; i < 200; ++i) {
    const QString code = MakeEngineCheckCode();
    ASSERT_EQ(code.size(), 6);
    ASSERT_TRUE(IsValidEngineCheckCode(code)) << code.toStdString();
    QString altered = code;
    // Modulo 10 turns a 9 into a 0, so the altered code still has six digits and must fail for its
    // value, not for its form.
    altered[5] = QChar('0' + (altered[5].digitValue() + 1) % 10);
    EXPECT_FALSE(IsValidEngineCheckCode(altered)) << altered.toStdString();
  }
  // The last two are six characters long and would pass as numbers in a lenient parser, so each
  // position has to be tested for a digit.
  for (const char* bad : {"", "12345", "1234567", "12a456", " 12345", "-12345"}) {
    EXPECT_FALSE(IsValidEngineCheckCode(bad)) << bad;
  }
}

TEST(ResultScrambler, PagesSurviveTheRoundTripAsPrintableAscii) {
  const QString pages[] = {
      "",
      "A",
      "AB",
      "ABC",
      QString::fromUtf8("本"),
      QString::fromUtf8("<html><body>本句子沒有發現錯誤。</body></html>\r\n"),
      QString::fromUtf8("He *go* to school.「go」：主詞是 he、she 或 it 時，動詞要加 -s。"),
      QString::fromUtf8("混合 text, 123 & <b>'quotes'</b>\t\r\n").repeated(400),
  };
  for (const QString& page : pages) {
    // Called anew for each page, so a repeated call must leave the tables usable.
    InitBase64Tables();
    const QString scrambled = ScrambleText(page);
    EXPECT_TRUE(IsPrintableAscii(scrambled)) << scrambled.toStdString();
    EXPECT_EQ(ScrambleText(page), scrambled) << "the same page scrambles the same way";
    const std::optional<QString> back = UnscrambleText(scrambled);
    ASSERT_TRUE(back.has_value()) << page.left(40).toStdString();
    EXPECT_EQ(*back, page);
  }
}

TEST(ResultScrambler, ShortAndEmptyPagesFollowTheFixedLayout) {
  EXPECT_EQ(ScrambleText(""), "000");
  // One ASCII character gives a code text too short to encode: it follows the
  // checksum as it is.
  const QString one = ScrambleText("A");
  EXPECT_EQ(one.size(), 6);
  EXPECT_TRUE(one.endsWith("K"));
  // A Chinese character gives four hexadecimal digits and is encoded.
  const QString chinese = ScrambleText(QString::fromUtf8("本"));
  EXPECT_GT(chinese.size(), 6);
}

TEST(ResultScrambler, PaddingFollowsTheRestOfTheGroupsOfThree) {
  struct Case {
    QString codeText;
    int pads;
  };
  // Six characters fill two groups and need no dots; seven leave one over and get two dots; eight
  // leave two over and get one.
  const Case cases[] = {{"5EK5EK", 0}, {"5EK5EK5", 2}, {"5EK5EK5E", 1}};
  for (const Case& c : cases) {
    const QString encoded = EncodeRotated(c.codeText);
    // The first four characters stand unencoded at the front, yet the dots follow the length of
    // the whole text.
    EXPECT_EQ(encoded.left(4), c.codeText.left(4));
    EXPECT_EQ(encoded.count(QChar('.')), c.pads) << encoded.toStdString();
    EXPECT_EQ(DecodeRotated(encoded), c.codeText);
  }
}

TEST(ResultScrambler, AlteredTextIsRefused) {
  const QString scrambled = ScrambleText(QString::fromUtf8("<p>本句子有 1 個問題</p>"));
  QString wrongChecksum = scrambled;
  // Picks a digit that is sure to differ: 9 becomes 8, and anything else becomes 9.
  wrongChecksum[0] = wrongChecksum[0] == QChar('9') ? QChar('8') : QChar('9');
  const QString cases[] = {wrongChecksum, scrambled.left(scrambled.size() - 4), "12", "abc!"};
  for (const QString& text : cases) {
    EXPECT_FALSE(UnscrambleText(text).has_value()) << text.toStdString();
  }
}

}  // namespace
}  // namespace vm
