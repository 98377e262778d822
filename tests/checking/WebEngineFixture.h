#pragma once
#include "platform/Cp950.h"
#include "startup/AppState.h"
#include "tests/checking/CheckingFixture.h"
#include "tests/requests/FakeServer.h"

namespace vm::test {

// Checks go to `engine`, a web engine on 127.0.0.1: it names itself as the
// engine's address and answers its reachability test "ONLINE".
inline void UseScriptedWebEngine(FakeServer& engine) {
  App().env.UseWebEngine = true;
  App().env.WebEnginePublisherRoot = engine.Root();
  engine.Answer("p_all_webengine_get.asp", ("OK_" + engine.Root()).toUtf8());
  engine.Answer("p_passWebEngine_conn.asp", "ONLINE");
}

// A scripted web engine that gives the check page (and the translation page)
// the replies a test scripts.
class WebEngineTest : public CheckingTest {
 protected:
  void SetUp() override {
    CheckingTest::SetUp();
    UseScriptedWebEngine(engine_);
  }

  // Replies of the check page, in turn (Big5 on the wire).
  void AnswerCheck(const QStringList& replies, int status = 200) {
    QList<QByteArray> bytes;
    for (const QString& reply : replies) bytes << ToCp950(reply);
    engine_.Answer("p_passWebEngine.asp", bytes, status);
  }

  FakeServer engine_;
};

}  // namespace vm::test
