#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

#include "standins/server/LocalServer.h"
#include "startup/Prompts.h"
#include "tests/support/ScratchFolder.h"

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace vm::test {

inline constexpr char kKey[] = "testkey";
inline constexpr char kPno[] = "20240001";
inline constexpr char kPassword[] = "secret-2024";
inline constexpr char kOldPno[] = "20230001";
inline constexpr char kOldPassword[] = "secret-2023";

// How long a window test waits for what it expects.
inline constexpr int kLimitMs = 20000;

// The local server of the whole test program, started on first use with the
// learner's account kPno and an older one kOldPno. The browser engine keeps
// its connections open for a while, and a server waits for them when it
// stops: one server for all tests waits once, at the end.
standin::LocalServer& SharedServer();

// The learner's world of the account windows: scratch data and engine
// folders (setup.set, registry.set, an empty Velmora.mdb), the shared local
// server online with nothing received yet (every root points at it),
// scripted message boxes, and every account window unloaded before and after
// each test.
class AccountWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Points every server root at another address.
  static void UseServer(const QString& root);

  static QString SetupKey(const QString& key);
  static QString EngineKey(const QString& key);
  static void SetEngineKey(const QString& key, const QString& value);
  // The keys of setup.set, in the order the file holds them.
  static QStringList SetupKeys();

  ScratchFolder scratch_;
  ScriptedPrompts prompts_;
  standin::LocalServer* server_ = nullptr;
};

}  // namespace vm::test
