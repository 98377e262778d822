#include <gtest/gtest.h>

#include "essay/EngineHtmUpload.h"
#include "platform/Cp950.h"
#include "platform/HttpClient.h"
#include "standins/engine/ResultPage.h"
#include "standins/server/LocalServer.h"
#include "startup/AppState.h"
#include "startup/Md5.h"
#include "startup/ServerRequest.h"

namespace vm::test {
namespace {

class EssayPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAppState();
    standin::ServerSettings settings;
    settings.clientKey = "pagekey";
    server_ = std::make_unique<standin::LocalServer>(settings);
    ASSERT_TRUE(server_->Start(0));
    App().env.ClientKey = "pagekey";
    App().env.WebEngineFileServerRoot = server_->Root();
  }
  void TearDown() override {
    server_->Stop();
    ResetAppState();
  }

  // The address call is given no learner, so the number is put in the app state first. It stays
  // set afterwards, and later sends in the same test would go out under it.
  HttpReply Show(const QString& pno, const QString& sentence) {
    App().account.UserPno = pno;
    return HttpClient::Get(
        EngineHtmShowAddress(server_->Root(), EnginePageChecksum(sentence), "77"));
  }

  std::unique_ptr<standin::LocalServer> server_;
};

TEST_F(EssayPagesTest, PagesAreKeptPerLearnerAndSentenceWithoutItsSpaces) {
  const QString first = QString::fromUtf8("<p>第一頁 & 'one'</p>");
  // The ampersand, quotes, percent sign and plus would change in transit if the form encoding
  // missed them.
  const QString second = QString::fromUtf8("<p>第二頁 %20+</p>");
  App().account.UserPno = "111";
  // The checksum is taken after the spaces are removed: "He go home." becomes "Hegohome." The
  // later "He go  home. " shrinks to the same text, so it lands on the same page.
  EXPECT_EQ(SendServerHtm(first, "He go home."), MD5("Hegohome."));
  const std::optional<standin::FormRequest> sent = server_->LastReceived(kEngineHtmRecPage);
  ASSERT_TRUE(sent);
  QStringList names;
  for (const auto& [name, value] : sent->fields) names << name;
  EXPECT_EQ(names, (QStringList{"key", "enginever", "pnomd5", "checksum", "filestr"}));
  EXPECT_EQ(sent->Value("pnomd5"), MD5("111"));
  EXPECT_EQ(sent->Value("filestr"), first);
  // The same sentence with other spaces replaces the page.
  SendServerHtm(second, "He go  home. ");

  const HttpReply own = Show("111", "He go home.");
  EXPECT_EQ(own.status, 200);
  // The stored body is shown in the engine page's own frame.
  EXPECT_EQ(FromCp950(own.body), engine::ResultPageFrame(second));
  // Either half of the identity alone is not enough: another learner with the same sentence, or
  // the same learner with another sentence, finds nothing.
  EXPECT_EQ(Show("222", "He go home.").status, 404);
  EXPECT_EQ(Show("111", "She goes home.").status, 404);
}

TEST_F(EssayPagesTest, PageWithCharactersBig5CannotHoldReachesTheServerWhole) {
  // The page mixes characters outside Big5 with a ready-made numeric reference, which must arrive
  // as typed and not as the character it names.
  const QString page = QString::fromUtf8("<p>He saw 𠀀 😀 and 中 &#9731; é</p>");
  App().account.UserPno = "111";
  SendServerHtm(page, "He saw it.");
  const std::optional<standin::FormRequest> sent = server_->LastReceived(kEngineHtmRecPage);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->contentType, "application/x-www-form-urlencoded; charset=utf-8");
  EXPECT_EQ(sent->Value("filestr"), page);
}

TEST_F(EssayPagesTest, PageServerRefusesWhatIsNotAPageOfALearner) {
  struct Case {
    const char* name;
    FormFields fields;
    const char* reply;
  };
  const QString digest = MD5("x");
  const Case cases[] = {
      {"no page", {{"pnomd5", digest}, {"checksum", digest}, {"filestr", ""}}, "ERR_PARAM"},
      {"checksum not a digest",
       {{"pnomd5", digest}, {"checksum", "../x"}, {"filestr", "p"}},
       "ERR_PARAM"},
      {"pnomd5 missing", {{"checksum", digest}, {"filestr", "p"}}, "ERR_PARAM"},
      {"complete", {{"pnomd5", digest}, {"checksum", digest}, {"filestr", "p"}}, "OK_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SendServerRequest(server_->Root() + kEngineHtmRecPage, c.fields), QString(c.reply));
  }
  // These fields were just accepted with OK_, so the key alone causes the refusal.
  App().env.ClientKey = "wrong";
  EXPECT_EQ(SendServerRequest(server_->Root() + kEngineHtmRecPage, cases[3].fields), "ERR_KEY");
  // Fetching is held to the key as well; the refusal is read from the reply body.
  App().account.UserPno = "x";
  EXPECT_EQ(FromCp950(HttpClient::Get(EngineHtmShowAddress(server_->Root(), digest)).body),
            "ERR_KEY");
}

}  // namespace
}  // namespace vm::test
