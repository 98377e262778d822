#include "tests/server/ServerFixture.h"

namespace vm::test {
namespace {

using TranslatePagesTest = ServerTest;

TEST_F(TranslatePagesTest, TranslatesKnownPhrasesAndRefusesOthers) {
  const struct {
    const char* ls;
    const char* q;  // UTF-8, sent as CP950
    QByteArray reply;
  } cases[] = {
      {"zh-TW", "你好", "OK#Hello"},
      {"zh-TW", " 熟能生巧 。", "OK#Practice makes perfect"},
      {"zh-TW", "不客氣", "OK#You're welcome"},
      {"zh-TW", "這句不在表裡", "ERR_NOTFOUND"},
      {"zh-TW", " ", "ERR_PARAM"},
      {"en", "你好", "ERR_PARAM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.q);
    const QByteArray fields = QByteArray("ls=") + c.ls + "&q=" + Encoded(QString::fromUtf8(c.q));
    EXPECT_EQ(Post("p_com_translate.asp", fields).body, c.reply);
  }
}

TEST_F(TranslatePagesTest, BlankSentAsPercent20OrPlusIsOneBlank) {
  for (const QByteArray q : {"%A7%DA%20%B2%D6%A4F", "%A7%DA+%B2%D6%A4F"}) {  // "我 累了"
    SCOPED_TRACE(q.toStdString());
    EXPECT_EQ(Post("p_com_translate.asp", "ls=zh-TW&q=" + q).body, "OK#I am tired");
  }
}

}  // namespace
}  // namespace vm::test
