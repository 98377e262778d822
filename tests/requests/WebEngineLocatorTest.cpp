/*
 * Drives the search for the web engine's address against fake servers with scripted replies.
 * GetWebEngineUrl asks a publisher page for the address, FindWebEngine repeats that request and
 * probes the engine page it names, and IsWebEngineOnline does a single probe or starts such a
 * search. The tests compare results, request counts, the prompts shown and the number of program
 * ends, all of which live in the shared fixture.
 */
#include <gtest/gtest.h>

#include "startup/WebEngineLocator.h"
#include "tests/requests/RequestTest.h"

namespace vm::test {
namespace {

class WebEngineLocator : public RequestTest {};

TEST_F(WebEngineLocator, AddressReplyGivesATrustedRootOrNothing) {
  const struct {
    QByteArray reply;
    int status;
    std::optional<QString> root;
  } cases[] = {
      {"OK_  http://127.0.0.1:9/engine/  ", 200, QString("http://127.0.0.1:9/engine/")},
      {"OK_https://e.example.com/OK_", 200, QString("https://e.example.com/")},
      // Only a well-formed http/https URL is trusted.
      {"OKhttp://e.example.com/", 200, QString()},
      {"OK_ftp://e.example.com/", 200, QString()},
      {"OK_e.example.com", 200, QString()},
      {"ERR_BUSY", 200, QString()},
      {"OK_http://e.example.com/", 500, std::nullopt},
  };
  for (const auto& c : cases) {
    server.Answer("p_all_webengine_get.asp", c.reply, c.status);
    EXPECT_EQ(GetWebEngineUrl(server.Root()), c.root) << c.reply.toStdString();
  }
  EXPECT_EQ(server.LastBody("p_all_webengine_get.asp"), Body(""));
}

// A round is ten tries, and a question follows each round without success. OK starts another
// round; CANCEL, or no answer left in the list, ends the program.
TEST_F(WebEngineLocator, TriesTenTimesBeforeEachQuestion) {
  const QByteArray engineRoot = server.Root().toUtf8() + "engine/";
  // Builds n - 1 OFFLINE replies and then ONLINE, so n must be at least 1: onlineAtTry(3) is
  // OFFLINE, OFFLINE, ONLINE. The deduced return type is a value, so the local list does not
  // dangle.
  auto onlineAtTry = [](int n) {
    QList<QByteArray> replies(n - 1, "OFFLINE");
    return replies << "ONLINE";
  };
  const struct {
    const char* what;
    QByteArray addressReply;
    int addressStatus;
    QList<QByteArray> engineReplies;
    QStringList answers;
    // The address is asked for again at every try, so this counts tries. With onlineAtTry(13), ten
    // fail, one question is answered OK and the third try of the next round succeeds: 13 requests,
    // 1 question. An ERR_BUSY reply uses up a try like an offline engine, whereas status 500 stops
    // the search at the first.
    int addressRequests;
    int questions;
    WebEngineSearch result;
  } cases[] = {
      {"found at the third try",
       "OK_" + engineRoot,
       200,
       onlineAtTry(3),
       {},
       3,
       0,
       WebEngineSearch::Found},
      {"found after one more round",
       "OK_" + engineRoot,
       200,
       onlineAtTry(13),
       {"OK"},
       13,
       1,
       WebEngineSearch::Found},
      {"never online, OK then CANCEL",
       "OK_" + engineRoot,
       200,
       {"OFFLINE"},
       {"OK", "CANCEL"},
       20,
       2,
       WebEngineSearch::Ended},
      {"never online, box closed",
       "OK_" + engineRoot,
       200,
       {"OFFLINE"},
       {},
       10,
       1,
       WebEngineSearch::Ended},
      {"no address given", "ERR_BUSY", 200, {"ONLINE"}, {"CANCEL"}, 10, 1, WebEngineSearch::Ended},
      {"address request fails",
       "OK_" + engineRoot,
       500,
       {"ONLINE"},
       {},
       1,
       0,
       WebEngineSearch::Failed},
  };
  for (const auto& c : cases) {
    // A new publisher for each case starts its request count at zero, while the engine stays on
    // the fixture's server.
    FakeServer publisher;
    publisher.Answer("p_all_webengine_get.asp", c.addressReply, c.addressStatus);
    server.Answer("engine/p_passWebEngine_conn.asp", c.engineReplies);
    App().env.WebEnginePublisherRoot = publisher.Root();
    // A stale root shows that success replaces it and that a failed request clears it.
    App().env.WebEngineRoot = "http://old.example.com/";
    // Prompts and program ends are shared by all cases, so they are reset before each search.
    prompts.answers = c.answers;
    prompts.shown.clear();
    programEnds = 0;

    EXPECT_EQ(FindWebEngine(), c.result) << c.what;
    EXPECT_EQ(publisher.Count("p_all_webengine_get.asp"), c.addressRequests) << c.what;
    EXPECT_EQ(prompts.shown, QStringList(c.questions, "16001")) << c.what;
    EXPECT_EQ(programEnds, c.result == WebEngineSearch::Ended ? 1 : 0) << c.what;
    if (c.result == WebEngineSearch::Found) {
      EXPECT_EQ(App().env.WebEngineRoot, engineRoot) << c.what;
    } else if (c.result == WebEngineSearch::Failed) {
      EXPECT_TRUE(App().env.WebEngineRoot.isEmpty()) << c.what;
    }
  }
}

// The match is on the start of the reply and is case-sensitive: "ONLINE_x" counts, "online" does
// not, and status 500 means offline whatever the body says.
TEST_F(WebEngineLocator, EngineOnlineOnlyWhenItAnswersOnline) {
  App().env.WebEngineRoot = server.Root();
  const struct {
    QByteArray reply;
    int status;
    bool online;
  } cases[] = {
      {"ONLINE", 200, true},   {"ONLINE_x", 200, true}, {"online", 200, false},
      {"OFFLINE", 200, false}, {"ONLINE", 500, false},
  };
  for (const auto& c : cases) {
    server.Answer("p_passWebEngine_conn.asp", c.reply, c.status);
    EXPECT_EQ(IsWebEngineOnline(false), c.online) << c.reply.toStdString();
  }
  EXPECT_EQ(server.LastBody("p_passWebEngine_conn.asp"), Body(""));
  // A search that ends with the learner's refusal answers false and asks the
  // engine nothing more.
  server.Answer("p_all_webengine_get.asp", "ERR_BUSY");
  // Taken after the table has already probed the engine, so that only requests made by the search
  // would change it.
  const int asked = server.Count("p_passWebEngine_conn.asp");
  EXPECT_FALSE(IsWebEngineOnline(true));
  EXPECT_EQ(server.Count("p_passWebEngine_conn.asp"), asked);
  EXPECT_EQ(programEnds, 1);
}

}  // namespace
}  // namespace vm::test
