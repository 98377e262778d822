#include <gtest/gtest.h>

#include "platform/Cp950.h"

namespace vm {

TEST(Cp950, RoundTripsAsciiAndChinese) {
  const QString text = QString::fromUtf8("Hello 您好，世界！");
  QByteArray bytes = ToCp950(text);
  EXPECT_EQ(bytes.left(6), QByteArray("Hello "));
  EXPECT_EQ(bytes.size(), 6 + 2 * 6);
  EXPECT_EQ(FromCp950(bytes), text);
}

TEST(Cp950, KnownBig5Bytes) {
  // "中" is A4 A4 in Big5.
  EXPECT_EQ(ToCp950(QString::fromUtf8("中")), QByteArray("\xA4\xA4"));
  EXPECT_EQ(FromCp950(QByteArray("\xA4\xA4")), QString::fromUtf8("中"));
}

TEST(Cp950, BadBytesBecomeReplacementCharacterAndDecodingGoesOn) {
  // 0xFF is no lead byte; a lone lead byte at the end has no trail byte.
  QString decoded = FromCp950(QByteArray("a\xFF" "b\xA4", 4));
  EXPECT_EQ(decoded, QString("a") + QChar(0xFFFD) + "b" + QChar(0xFFFD));
}

TEST(Cp950, UnmappableCharacterBecomesQuestionMark) {
  EXPECT_EQ(ToCp950(QString::fromUtf8("a😀b")), QByteArray("a?b"));
  // The code page's converter drops tag characters without a word; they
  // still take a place, so no character vanishes from a learner's text.
  EXPECT_EQ(ToCp950(QString::fromStdU32String(U"a\U000E0041b")), QByteArray("a?b"));
  // A lone half of a surrogate pair is one character that cannot be sent.
  EXPECT_EQ(ToCp950(QString("a") + QChar(0xD83D) + "b" + QChar(0xDE00)), QByteArray("a?b?"));
  const QString mixed = QString::fromUtf8("他說“好” and left.");
  EXPECT_EQ(FromCp950(ToCp950(mixed)), mixed);
}

}  // namespace vm
