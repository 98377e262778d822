#include <gtest/gtest.h>

#include <memory>

#include "standins/server/LocalServer.h"
#include "startup/ServerRequest.h"
#include "startup/ServerRequests.h"
#include "startup/SettingsFile.h"
#include "startup/WebEngineLocator.h"
#include "tests/requests/RequestTest.h"

namespace vm::test {
namespace {

// The request helpers against the local stand-in of the maker's server, so
// that both sides are held to the same protocol.
class LocalServerRoundTrip : public RequestTest {
 protected:
  void SetUp() override {
    RequestTest::SetUp();
    standin::ServerSettings settings;
    settings.clientKey = kKey;
    settings.fixedNow = QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7));
    local = std::make_unique<standin::LocalServer>(settings);
    ASSERT_TRUE(local->Start(0));
    ASSERT_TRUE(local->SeedDemo());
    Environment& env = App().env;
    env.ServerUrlRoot = env.ACServerRoot = env.WebEnginePublisherRoot = local->Root();
  }
  void TearDown() override {
    local->Stop();
    RequestTest::TearDown();
  }

  std::unique_ptr<standin::LocalServer> local;
};

TEST_F(LocalServerRoundTrip, ReachabilityWebEngineAndTranslation) {
  EXPECT_TRUE(IsServerOnline());
  EXPECT_EQ(App().env.ServerDateTime, "2025-03-04 05:06:07");
  EXPECT_EQ(FindWebEngine(), WebEngineSearch::Found);
  EXPECT_EQ(App().env.WebEngineRoot, local->Root());
  EXPECT_EQ(TranslateText(QString::fromUtf8("你好")), "Hello");
  EXPECT_EQ(TranslateText(QString::fromUtf8("沒有這句 話")), "");

  local->SetWebEngineOnline(false);
  const int asked = local->ReceivedCount("p_all_webengine_get.asp");
  EXPECT_EQ(TranslateText(QString::fromUtf8("你好")), "");
  EXPECT_EQ(local->ReceivedCount("p_all_webengine_get.asp") - asked, 10);
  EXPECT_EQ(prompts.shown, QStringList{"16001"});
  EXPECT_EQ(programEnds, 1);

  local->SetServerOnline(false);
  EXPECT_FALSE(IsServerOnline());
  local->SetServerOnline(true);
  App().env.ClientKey = "not-the-key";
  EXPECT_FALSE(IsServerOnline());
}

TEST_F(LocalServerRoundTrip, AccountCheckAndUsageLogReachTheAccount) {
  const struct {
    QString pno, pw, answer;
  } cases[] = {
      {"1234-5678", standin::kDefaultDemoPassword, "OK_"},
      {"1234 5678", "wrong", "ERR_WRONG_PASSWORD"},
      {"999", standin::kDefaultDemoPassword, "ERR_NOTFOUND"},
  };
  for (const auto& c : cases) {
    QString pno = c.pno;
    EXPECT_EQ(CheckAccountPassword(pno, c.pw), c.answer) << c.pno.toStdString();
  }
  QString pno = "1234-5678";
  EXPECT_EQ(UpdateUserAct(pno, "collo"), "");
  const auto logged = local->LastReceived("p_update_useract.asp");
  ASSERT_TRUE(logged);
  EXPECT_EQ(logged->Value("pno"), standin::kDemoAccount);
  EXPECT_EQ(logged->Value("act"), "collo");
}

TEST_F(LocalServerRoundTrip, SettingsCopyRoundTripsWithoutThePassword) {
  Account& a = App().account;
  a.UserPno = "1234-5678";
  a.UserPassword = "pw$with:marks";
  a.FontSize = "BIG";
  a.eduBackground = "s2";
  a.transformValue = 180;
  SyncUserSettings(a.UserPno, "w");
  EXPECT_EQ(local->StoredSettings(standin::kDemoAccount),
            "alwaysOnTop:1$autoCleanHistory:1$autoKeyinPw:1$eduBackground:s2$"
            "feedbackErrData:1$FontSize:BIG$Pno:12345678$transformValue:180$userPW:");

  ReadWriteSetFile(App().env.SetupFilePath, "W", "FontSize", "SMALL");
  ReadWriteSetFile(App().env.SetupFilePath, "W", "userPW", "mine");
  SyncUserSettings(a.UserPno, "r");
  EXPECT_EQ(Setting("FontSize"), "BIG");
  EXPECT_EQ(Setting("transformValue"), "180");
  EXPECT_EQ(Setting("Pno"), standin::kDemoAccount);
  EXPECT_EQ(Setting("userPW"), "mine");
}

TEST_F(LocalServerRoundTrip, CampusLoginFindsItsServerAndSetsThePasswordFirst) {
  EXPECT_EQ(GetServerByRegId("nobody"), "ERR_NOTFOUND");
  const QString host = ServerNameFromRegReply(GetServerByRegId(standin::kDemoCampusLogin));
  EXPECT_EQ(host, local->HostPort());
  App().env.ServerUrlRoot.clear();
  EXPECT_TRUE(CloudLogin(standin::kDemoCampusLogin, "abc123", host).startsWith("SET_"));
  EXPECT_TRUE(CloudLogin(standin::kDemoCampusLogin, "abc123", host).startsWith("OK_"));
  EXPECT_EQ(CloudLogin(standin::kDemoCampusLogin, "abc999", host), "ERR_WRONG_PASSWORD");
  EXPECT_EQ(App().env.ServerUrlRoot, local->Root());
  EXPECT_EQ(App().env.UpdaterUrlRoot, host + "/update");
}

TEST_F(LocalServerRoundTrip, VersionAndNewsAnswers) {
  local->SetVersion("vlm", "2.0.0.9");
  local->SetVersion("big", "2.0.0.1");
  EXPECT_EQ(GetServerVersion("vlm"), "2.0.0.9");
  EXPECT_EQ(GetServerVersion("big"), "2.0.0.1");

  QString shown;
  const NewsWindow showNews = [&](const QString& address) { shown = address; };
  EXPECT_EQ(CheckPublisherNews(showNews), "");
  local->SetNewsAddress(local->Root() + "news.htm");
  EXPECT_EQ(CheckPublisherNews(showNews), "OK_" + local->Root() + "news.htm");
  EXPECT_EQ(shown, local->Root() + "news.htm");
}

}  // namespace
}  // namespace vm::test
