#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "startup/Md5.h"

namespace vm {
namespace {

TEST(Md5Test, AsciiTextsGiveTheRfc1321Digests) {
  const struct {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) EXPECT_EQ(MD5(QString::fromLatin1(c.text)), c.digest) << c.text;
}

TEST(Md5Test, EveryLengthAroundTheBlockEdgesMatchesTheStandard) {
  // 55 characters still fit one block with the padding and length; 56 need two.
  QByteArray text;
  for (int length = 0; length <= 130; ++length) {
    EXPECT_EQ(MD5(QString::fromLatin1(text)),
              QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex())
        << "length " << length;
    text += static_cast<char>(' ' + (length * 7) % 95);
  }
}

TEST(Md5Test, DoubleByteAndUnwritableCharactersFollowTheServersRule) {
  const struct {
    const char* name;
    QString text;
    QByteArray digest;
  } cases[] = {
      // Big5 A1 A6: its sign bits fill the word, the length stays one character.
      {"right single quotation mark", QString(QChar(0x2019)), "2f549d2d555e6c588e78e004468861e4"},
      // In a word's last byte position only the low byte (Big5 A4 A4) remains.
      {"double byte in the last position", QString::fromUtf8("abc中"),
       QCryptographicHash::hash("abc\xA4", QCryptographicHash::Md5).toHex()},
      {"character outside the code page", QString(QChar(0x0905)),
       QCryptographicHash::hash("?", QCryptographicHash::Md5).toHex()},
      {"each half of a surrogate pair", QString::fromUtf8("😀"),
       QCryptographicHash::hash("??", QCryptographicHash::Md5).toHex()},
  };
  for (const auto& c : cases) EXPECT_EQ(MD5(c.text), QString::fromLatin1(c.digest)) << c.name;
}

}  // namespace
}  // namespace vm
