/*
 * Runs the named request helpers against scripted servers and checks which pages they ask, in what
 * order and with what body, and what they return or change. One table gives the helpers a usable
 * server, another takes them through four kinds of failing server. Several helpers ask
 * p_getconn.asp first and go on to their own page only if the server is online; a translation
 * looks up and tests a web engine instead. The remaining cases follow the side effects: keys
 * written to setup.set, roots moved by a login, news passed to a callback. App() is reset between
 * tests but not between table rows, so loops set again what a row depends on.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/Cp950.h"
#include "startup/ServerRequest.h"
#include "startup/ServerRequests.h"
#include "startup/SettingsFile.h"
#include "tests/requests/RequestTest.h"
#include "tests/requests/SilentListener.h"

namespace vm::test {
namespace {

// host:port of a root "http://host:port/".
QString hostOf(const QString& root) { return root.mid(7).chopped(1); }

class ServerRequests : public RequestTest {
 protected:
  // Lets the web engine of the scripted server answer.
  void EngineIsOnline() {
    // The engine's address is the scripted server itself, so the engine test and the translation
    // land in the same request log as the look-up. Tests that do not call this method leave both
    // pages without an answer.
    server.Answer("p_all_webengine_get.asp", "OK_" + server.Root().toUtf8());
    // A bare "ONLINE" is enough for the engine, whereas p_getconn.asp must add a date and time.
    server.Answer("p_passWebEngine_conn.asp", "ONLINE");
  }
};

TEST_F(ServerRequests, EachHelperSendsItsFieldsAndAnswersTheReply) {
  EngineIsOnline();
  // A translation looks the engine up once and tests it twice before it sends the text, and the
  // list fixes that count.
  const QStringList engine = {"p_all_webengine_get.asp", "p_passWebEngine_conn.asp",
                              "p_passWebEngine_conn.asp"};
  // Some helpers take the number by reference and strip it in place, so "123-456 78" is "12345678"
  // afterwards. The lambdas share this one variable to make that visible.
  QString pno;
  // Most rows hand the reply back as it came. UpdateUserAct turns "OK" into an empty answer, and
  // TranslateText drops every "OK#", so "OK#Hello OK#world" becomes "Hello world", and answers a
  // refusal with an empty string.
  const struct {
    const char* what;
    std::function<QString()> call;
    QString page;
    QByteArray reply;
    QStringList before;  // pages asked first
    QByteArray fields;
    QString answer;
    QString pnoAfter;
  } cases[] = {
      {"GetServerByRegId",
       [] { return GetServerByRegId("stu 01"); },
       "p_server_get.asp",
       "OK_campus.example.edu#",
       {},
       "regId=stu%2001",
       "OK_campus.example.edu#",
       ""},
      {"GetServerByRegId in Big5",
       [] { return GetServerByRegId("x"); },
       "p_server_get.asp",
       ToCp950(QString::fromUtf8("ERR_帳號不存在")),
       {},
       "regId=x",
       QString::fromUtf8("ERR_帳號不存在"),
       ""},
      {"SetEssayWorkFinal",
       [] { return SetEssayWorkFinal("12345678", "E1", "W 9"); },
       "p_set_essay_work_finalset.asp",
       "OK_FINAL",
       {},
       "pno=12345678&essayId=E1&workId=W%209",
       "OK_FINAL",
       ""},
      {"CheckAccountPassword",
       [&] {
         // Assigned inside the call, because the loop empties pno before each row.
         pno = "123-456 78";
         return CheckAccountPassword(pno, "p&w=1");
       },
       "p_getauthwithpw.asp",
       "ERR_WRONG_PASSWORD",
       {"p_getconn.asp"},
       "pno=12345678&pw=p%26w%3D1",
       "ERR_WRONG_PASSWORD",
       "12345678"},
      {"GetServerVersion",
       [] { return GetServerVersion("big"); },
       "p_getversion.asp",
       "2.0.0.5",
       {"p_getconn.asp"},
       "type=big",
       "2.0.0.5",
       ""},
      {"UpdateUserAct",
       [&] {
         pno = "1-2 3";
         return UpdateUserAct(pno, "similar_2");
       },
       "p_update_useract.asp",
       "OK",
       {"p_getconn.asp"},
       "pno=123&act=similar_2",
       "",
       "123"},
      {"CloudLogin",
       [&] { return CloudLogin("stu01", "pw 1", hostOf(server.Root())); },
       "p_getlogin.asp",
       "SET_stu01",
       {"p_getconn.asp"},
       "login=stu01&password=pw%201",
       "SET_stu01",
       ""},
      {"TranslateText", [] { return TranslateText(QString::fromUtf8("你好 世界")); },
       "p_com_translate.asp", "OK#Hello OK#world", engine, "ls=zh-TW&q=%A7A%A6n%20%A5@%AC%C9",
       "Hello world", ""},
      {"TranslateText refused", [] { return TranslateText(QString::fromUtf8("你好")); },
       "p_com_translate.asp", "ERR_NO_TRANSLATION", engine, "ls=zh-TW&q=%A7A%A6n", "", ""},
  };
  for (const auto& c : cases) {
    server.Answer(c.page, c.reply);
    // The server's log grows from row to row; this count marks where the pages of the current row
    // begin.
    const int before = server.ReceivedRequests().size();
    pno.clear();
    EXPECT_EQ(c.call(), c.answer) << c.what;
    // The helper's own page is appended to a copy of the expected list, so it must come last and
    // nothing may follow it.
    EXPECT_EQ(server.ReceivedPages().mid(before), QStringList(c.before) << c.page) << c.what;
    EXPECT_EQ(server.LastBody(c.page), Body(c.fields)) << c.what;
    // Rows that do not touch pno expect it to be still empty.
    EXPECT_EQ(pno, c.pnoAfter) << c.what;
  }
}

TEST_F(ServerRequests, FailuresGiveEachHelpersFailureAnswer) {
  SilentListener silent;
  FakeServer offline, failing;
  offline.Answer("p_getconn.asp", "OFFLINE");
  failing.Answer("p_getconn.asp", kOnline);
  // The reachability and engine pages of this server work, so the gated helpers get past their
  // test and fail on their own page.
  failing.Answer("p_all_webengine_get.asp", "OK_" + failing.Root().toUtf8());
  failing.Answer("p_passWebEngine_conn.asp", "ONLINE");
  for (const char* page :
       {"p_server_get.asp", "p_set_essay_work_finalset.asp", "p_getauthwithpw.asp",
        "p_getversion.asp", "p_update_useract.asp", "p_getlogin.asp", "p_com_translate.asp",
        "p_publisher_news.asp", "p_getusersettings.asp"}) {
    // The body looks like a good reply, and for the news even like an address to show, so a helper
    // that ignored the status would be caught.
    failing.Answer(page, "OK_http://127.0.0.1/news.htm", 500);
  }
  const struct {
    const char* what;
    QString root;
    bool gateOnly;  // gated helpers send nothing after the reachability test
    int totalMs;    // the silent server is given up quickly
  } servers[] = {
      {"server down", ClosedPortRoot(), false, 10000},
      {"server never answers", silent.Root(), false, 200},
      {"server offline", offline.Root(), true, 10000},
      {"pages answer an error status", failing.Root(), false, 10000},
  };
  bool newsShown = false;
  QString pno;
  const struct {
    const char* what;
    std::function<QString(const QString& host)> call;
    QString answer;
    bool gated;
  } helpers[] = {
      {"GetServerByRegId", [](const QString&) { return GetServerByRegId("x"); }, kConnectFailed,
       false},
      {"SetEssayWorkFinal", [](const QString&) { return SetEssayWorkFinal("1", "2", "3"); },
       kConnectFailed, false},
      {"CloudLogin", [](const QString& host) { return CloudLogin("a", "b", host); }, kConnectFailed,
       true},
      {"TranslateText", [](const QString&) { return TranslateText("x"); }, "", true},
      {"CheckAccountPassword",
       [&](const QString&) {
         pno = "1";
         return CheckAccountPassword(pno, "pw");
       },
       kConnectFailed, true},
      {"GetServerVersion", [](const QString&) { return GetServerVersion("vlm"); }, kConnectFailed,
       true},
      {"UpdateUserAct",
       [&](const QString&) {
         pno = "1";
         return UpdateUserAct(pno, "collo");
       },
       kConnectFailed, true},
      {"CheckPublisherNews",
       [&](const QString&) {
         return CheckPublisherNews([&](const QString&) { newsShown = true; });
       },
       "", false},
      {"SyncUserSettings",
       [&](const QString&) {
         pno = "1";
         // The wrapper has no answer to pass on, so the check after the loops that no setup.set
         // exists stands for this helper's result.
         SyncUserSettings(pno, "r");
         return QString();
       },
       "", true},
  };
  for (const auto& s : servers) {
    for (const auto& h : helpers) {
      Environment& env = App().env;
      // Set anew for each helper and not once per server, because CloudLogin moves the server root
      // as a side effect.
      env.ServerUrlRoot = env.ACServerRoot = env.WebEnginePublisherRoot = s.root;
      env.RequestTotalTimeoutMs = s.totalMs;
      const int offlineAsked = offline.ReceivedRequests().size();
      EXPECT_EQ(h.call(hostOf(s.root)), h.answer) << s.what << ": " << h.what;
      // TranslateText is left out because its test goes through the engine pages, not
      // p_getconn.asp. The std::string is needed since comparing two char pointers would compare
      // addresses, not text.
      if (s.gateOnly && h.gated && std::string(h.what) != "TranslateText") {
        EXPECT_EQ(offline.ReceivedPages().mid(offlineAsked), QStringList{"p_getconn.asp"})
            << h.what;
      }
    }
  }
  // Checked once after every server and helper: a failed request may show no news, create no
  // settings file and not end the program.
  EXPECT_FALSE(newsShown);
  EXPECT_FALSE(QFile::exists(App().env.SetupFilePath));
  EXPECT_EQ(programEnds, 0);
}

// Direction "w" sends the settings as one field of key:value items joined by "$". The two items
// not assigned here, autoCleanHistory and autoKeyinPw, go out with the 1 they have after a reset.
// The key userPW is kept but its value stays empty, although a password is set.
TEST_F(ServerRequests, SettingsCopyIsSentWithoutThePassword) {
  Account& a = App().account;
  a.UserPno = "123-456 78";
  a.UserPassword = "secret";
  a.alwaysOnTop = "0";
  a.eduBackground = "u1";
  a.feedbackErrData = "0";
  a.FontSize = "BIG";
  a.transformValue = 200;
  server.Answer("p_getusersettings.asp", "OK_FontSize:SMALL");
  SyncUserSettings(a.UserPno, "w");
  // The number is stripped in the account itself, and the stripped form appears twice in the body,
  // as the field pno and as the item Pno.
  EXPECT_EQ(a.UserPno, "12345678");
  EXPECT_EQ(server.LastBody("p_getusersettings.asp"),
            Body("pdcode=vlm&pno=12345678&met=w&setting=alwaysOnTop:0$autoCleanHistory:1$"
                 "autoKeyinPw:1$eduBackground:u1$feedbackErrData:0$FontSize:BIG$"
                 "Pno:12345678$transformValue:200$userPW:"));
  // The reply to a write is not read.
  EXPECT_FALSE(QFile::exists(App().env.SetupFilePath));
}

// The "odd items" row packs several rules into one reply: the value ends at a second colon, so
// "SMALL:x" gives SMALL; the unknown key evil is dropped; an empty userPW keeps the old one; an
// item without a colon and an empty item are skipped; and the space after 999 is trimmed.
TEST_F(ServerRequests, SettingsReplyWritesOnlyTheSettingsKeys) {
  const struct {
    const char* what;
    QString direction;
    QByteArray reply;
    QString fontSize, alwaysOnTop, userPW, pno, unknown;
  } cases[] = {
      {"two items", "r", "OK#FontSize:BIG$alwaysOnTop:1", "BIG", "1", "old", "", ""},
      {"server refusal", "r", "ERR_NOTFOUND", "MIDDLE", "0", "old", "", ""},
      {"reply without OK", "r", "NO#FontSize:BIG", "MIDDLE", "0", "old", "", ""},
      {"empty rest", "r", "OK#  ", "MIDDLE", "0", "old", "", ""},
      {"odd items", "r", "OK# FontSize:SMALL:x$evil:1$userPW:$noColon$$Pno:999 ", "SMALL", "0",
       "old", "999", ""},
      {"a stored password", "r", "OK#userPW:new", "MIDDLE", "0", "new", "", ""},
      {"another direction reads only", "R", "OK#FontSize:BIG", "MIDDLE", "0", "old", "", ""},
  };
  for (const auto& c : cases) {
    // The file is built afresh for each row, or keys written by one reply would show up in the
    // next.
    QFile::remove(App().env.SetupFilePath);
    ReadWriteSetFile(App().env.SetupFilePath, "W", "FontSize", "MIDDLE");
    ReadWriteSetFile(App().env.SetupFilePath, "W", "alwaysOnTop", "0");
    ReadWriteSetFile(App().env.SetupFilePath, "W", "userPW", "old");
    server.Answer("p_getusersettings.asp", c.reply);
    QString pno = "12-3";
    SyncUserSettings(pno, c.direction);
    // The body says met=r even for direction "R": it asks like a read, but the reply then changes
    // nothing in the file.
    EXPECT_EQ(server.LastBody("p_getusersettings.asp"), Body("pdcode=vlm&pno=123&met=r")) << c.what;
    EXPECT_EQ(Setting("FontSize"), c.fontSize) << c.what;
    EXPECT_EQ(Setting("alwaysOnTop"), c.alwaysOnTop) << c.what;
    EXPECT_EQ(Setting("userPW"), c.userPW) << c.what;
    EXPECT_EQ(Setting("Pno"), c.pno) << c.what;
    // A key missing from the file reads as an empty string, so the empty expectation means that
    // nothing was written.
    EXPECT_EQ(Setting("evil"), c.unknown) << c.what;
  }
}

TEST_F(ServerRequests, CloudLoginMovesTheRootsOnlyToAWellFormedHost) {
  server.Answer("p_getconn.asp", "OFFLINE");
  EXPECT_EQ(CloudLogin("a", "b", "campus.example.edu/serverside"), kConnectFailed);
  EXPECT_EQ(App().env.ServerUrlRoot, "http://campus.example.edu/serverside/");
  EXPECT_EQ(App().env.UpdaterUrlRoot, "campus.example.edu/serverside/update");

  // Both roots get known values again, so the checks after the refused host can tell "unchanged"
  // from "moved".
  App().env.ServerUrlRoot = server.Root();
  App().env.UpdaterUrlRoot = "kept";
  const int asked = server.ReceivedRequests().size();
  EXPECT_EQ(CloudLogin("a", "b", "evil.example.com/x?y="), kConnectFailed);
  EXPECT_EQ(App().env.ServerUrlRoot, server.Root());
  EXPECT_EQ(App().env.UpdaterUrlRoot, "kept");
  // An unchanged count shows that the host is refused before anything is sent, the reachability
  // test included.
  EXPECT_EQ(server.ReceivedRequests().size(), asked);
}

TEST(ServerName, TakenFromALookUpReplyOnlyWhenWellFormed) {
  const struct {
    QString reply;
    QString name;
  } cases[] = {
      {"OK_campus.example.edu#", "campus.example.edu"},
      {"OK_ 10.0.0.7:8080 #", "10.0.0.7:8080"},
      {"OK_http://campus.example.edu#", ""},
      {"OK_evil.example.com/x?y#", ""},
      {"ERR_NOTFOUND", ""},
      {"OK_#", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ServerNameFromRegReply(c.reply), c.name) << c.reply.toStdString();
}

TEST_F(ServerRequests, NewsIsShownOnlyForANewTrustedAddress) {
  // The address stored under publisher counts as already seen: the helper still returns that
  // reply, but does not call the callback.
  ReadWriteSetFile(App().env.SetupFilePath, "W", "publisher", "http://127.0.0.1/old.htm");
  const struct {
    QByteArray reply;
    QString answer;
    QString shown;
  } cases[] = {
      {"OK_http://127.0.0.1/new.htm", "OK_http://127.0.0.1/new.htm", "http://127.0.0.1/new.htm"},
      {"OK_http://127.0.0.1/old.htm", "OK_http://127.0.0.1/old.htm", ""},
      {"NO_NEWS", "", ""},
      {"OK_", "", ""},
      {"OK_javascript:alert(1)", "", ""},
      {"OK_http://127.0.0.1/a b.htm", "", ""},
  };
  for (const auto& c : cases) {
    server.Answer("p_publisher_news.asp", c.reply);
    // Declared inside the loop, so an empty value means that the callback did not run for this
    // reply.
    QString shown;
    EXPECT_EQ(CheckPublisherNews([&](const QString& address) { shown = address; }), c.answer)
        << c.reply.toStdString();
    EXPECT_EQ(shown, c.shown) << c.reply.toStdString();
  }
  EXPECT_EQ(server.LastBody("p_publisher_news.asp"), Body("softcode=vlm"));
}

TEST_F(ServerRequests, DecodePagePostCarriesItsFieldsExactly) {
  // A fixed root lets the address be compared as a literal; nothing has to listen there, because
  // the helper only hands the address and body to the callback.
  App().env.ServerUrlRoot = "http://127.0.0.1:8750/";
  App().account.UserPno = "12345678";
  QString url;
  QByteArray body;
  PostDecodePage("012AB'<x>&+=% ", [&](const QString& to, const QByteArray& form) {
    url = to;
    body = form;
  });
  EXPECT_EQ(url, "http://127.0.0.1:8750/p_decode.asp");
  // The quote and the angle brackets stay as they are, while "&", "+", "=", "%" and the space at
  // the end are escaped, so the code arrives without being trimmed.
  EXPECT_EQ(body, "key=testkey&pno=12345678&code=012AB'<x>%26%2B%3D%25%20");
  EXPECT_TRUE(server.ReceivedRequests().isEmpty());
}

}  // namespace
}  // namespace vm::test
