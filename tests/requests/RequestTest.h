#pragma once
#include <gtest/gtest.h>

#include "startup/AppState.h"
#include "startup/ProgramEnd.h"
#include "startup/Prompts.h"
#include "startup/SettingsFile.h"
#include "tests/requests/FakeServer.h"
#include "tests/settings/SettingsScratch.h"

namespace vm::test {

inline constexpr char kKey[] = "testkey";
// What p_getconn.asp answers while the server is up.
inline const QByteArray kOnline = "ONLINE_2024-05-03 14:05:09";

// Every server root points at a scripted server of the test; setup.set and
// the password key live in a scratch folder; the learner's answers come from
// a scripted prompt host and the end of the program is only counted.
class RequestTest : public SettingsScratch {
 protected:
  void SetUp() override {
    ResetAppState();
    Environment& env = App().env;
    env.ClientKey = kKey;
    env.ServerUrlRoot = env.ACServerRoot = env.WebEnginePublisherRoot = server.Root();
    env.SetupFilePath = setupFile;
    env.RequestConnectTimeoutMs = 5000;
    env.RequestTotalTimeoutMs = 10000;
    SetPromptHost(&prompts);
    SetProgramEndHandler([this] { ++programEnds; });
    server.Answer("p_getconn.asp", kOnline);
  }
  void TearDown() override {
    SetPromptHost(nullptr);
    SetProgramEndHandler({});
    ResetAppState();
  }

  // A key of setup.set as the program reads it.
  QString Setting(const QString& key) { return ReadWriteSetFile(setupFile, "R", key); }

  // The body a request sends: the client key first, then `fields`.
  static QByteArray Body(const QByteArray& fields) {
    return QByteArray("key=") + kKey + (fields.isEmpty() ? "" : "&" + fields);
  }

  FakeServer server;
  ScriptedPrompts prompts;
  int programEnds = 0;
};

}  // namespace vm::test
