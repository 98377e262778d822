/*
 * Posts sentences to the server's engine pages over HTTP and takes the replies apart as the client
 * does. Check removes the leading "OK_" and splits the rest at '#', while a refusal comes back
 * whole as a list of one. Field 2 of a good reply names the result page, which Get then fetches
 * from the same server, so reply and page are tested against each other.
 */
#include <gtest/gtest.h>

#include "checking/EngineCheckCode.h"
#include "checking/ResultScrambler.h"
#include "standins/engine/ResultPage.h"
#include "tests/server/ServerFixture.h"

namespace vm::test {
namespace {

class WebEnginePagesTest : public ServerTest {
 protected:
  // The check request as the program sends it (the fields the pages read).
  QStringList Check(const QString& sentence, const QString& code = MakeEngineCheckCode()) {
    // Only the sentence needs escaping, as the codes the tests pass are digits or empty. The
    // number field is sent empty.
    const RawReply reply = Post("p_passWebEngine.asp", "pno=&p1=beta&p2=0&p3=" + code.toUtf8() +
                                                           "&cidx=0&s=" + Encoded(sentence));
    const QString text = reply.Text();
    if (!text.startsWith("OK_")) return {text};
    return text.mid(3).split('#');
  }

  RawReply Get(const QString& path) {
    httplib::Client client("127.0.0.1", server_->Port());
    auto result = client.Get(("/" + path).toStdString());
    // When the connection fails there is no response to read; the empty reply makes the caller's
    // status check fail instead.
    if (!result) return {};
    return {result->status, QByteArray::fromStdString(result->body)};
  }
};

TEST_F(WebEnginePagesTest, AnswersEachResultWithTheFieldsTheClientReads) {
  struct Case {
    const char* sentence;
    // Field 1 carries the first code alone: "he go to scool" has four problems, but only CP001 is
    // sent.
    QStringList head;    // fields 0 and 1
    const char* marked;  // field 3 of an error or warning
  };
  const Case cases[] = {
      {"He go to school every day.", {"1", "VB001"}, "He *go* to school every day."},
      {"he go to scool", {"1", "CP001"}, "*he* *go* to *scool*"},
      {"I like apples", {"2", "PU001"}, "I like *apples*"},
      {"We waited an hour.", {"0", "0"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    const QStringList fields = Check(c.sentence);
    // Errors and warnings have the marked sentence as their fourth and last field. A correct
    // sentence has two lists in its place, which makes five.
    ASSERT_EQ(fields.size(), c.marked ? 4 : 5) << fields.join('#').toStdString();
    EXPECT_EQ(fields.mid(0, 2), c.head);
    if (c.marked) {
      EXPECT_EQ(fields[3], c.marked);
    }
    const RawReply page = Get(fields[2]);
    EXPECT_EQ(page.status, 200);
    // The page must agree with the reply: its text for a clean sentence appears only when nothing
    // was marked.
    EXPECT_EQ(page.Text().contains(engine::kNoErrorText), c.marked == nullptr);
  }
}

TEST_F(WebEnginePagesTest, CorrectSentenceCarriesBothListsJoinedForThePopUp) {
  const QStringList fields = Check("It was an important decision.");
  ASSERT_EQ(fields.size(), 5);
  const QStringList collocations = fields[3].split("<@>");
  EXPECT_TRUE(collocations.contains(QString::fromUtf8("decision 名詞 + 動詞")));
  EXPECT_TRUE(fields[4].split("<@>").contains(QString::fromUtf8("crucial||crucial 關鍵的")));

  const QStringList plain = Check("We waited an hour.");
  // A list without items is sent as "0" and not left out, so the number of fields stays at five.
  EXPECT_EQ(plain.mid(3), QStringList({"0", "0"}));
}

TEST_F(WebEnginePagesTest, RefusesWrongCheckCodesAndEmptySentences) {
  QString wrong = MakeEngineCheckCode();
  // Changes the last digit but keeps it a digit, so the code is refused for its value.
  wrong[5] = QChar('0' + (wrong[5].digitValue() + 1) % 10);
  EXPECT_EQ(Check("He go home.", wrong), QStringList{"ERR_CHECKCODE"});
  EXPECT_EQ(Check("He go home.", ""), QStringList{"ERR_CHECKCODE"});
  // Sent with the default fresh code, so the refusal can only be due to the blank sentence.
  EXPECT_EQ(Check("   "), QStringList{"ERR_PARAM"});
  EXPECT_EQ(Get("engine_result/0123456789abcdef.htm").status, 404);
  // A path with ".." must not lead out of the result folder to another page of the server.
  EXPECT_EQ(Get("engine_result/../p_getconn.asp").status, 404);
}

TEST_F(WebEnginePagesTest, DecodePageAnswersTheScrambledPageAsBig5) {
  const QString page = QString::fromUtf8(
      "<html><body><p>He *go* home.</p><p>主詞是 he、she 或 it 時，"
      "動詞要加 -s。</p></body></html>\r\n");
  const RawReply reply = Post("p_decode.asp", "pno=&code=" + ScrambleText(page).toUtf8());
  EXPECT_EQ(reply.status, 200);
  // The bytes must be exactly the page in Big5, without the line break that stands in front of a
  // page stored as a file.
  EXPECT_EQ(reply.body, ToCp950(page));

  QString altered = ScrambleText(page);
  // Gives a different first digit whatever the checksum is: 1 becomes 2, anything else becomes 1.
  altered[0] = altered[0] == QChar('1') ? QChar('2') : QChar('1');
  const RawReply refused = Post("p_decode.asp", "pno=&code=" + altered.toUtf8());
  EXPECT_EQ(refused.status, 400);
  // The refusal must not carry any of the decoded sentence along with its status.
  EXPECT_FALSE(refused.Text().contains("He *go*"));
}

}  // namespace
}  // namespace vm::test
