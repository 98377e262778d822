#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

#include "checking/EngineWaitTimer.h"
#include "records/lookup/WordBankEngine.h"
#include "records/lookup/WordBankView.h"
#include "standins/server/LocalServer.h"
#include "startup/Prompts.h"
#include "tests/support/ScratchFolder.h"

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace vm::test {

// The name under which the tests install their word-bank programs in the
// engine folder: not "Phrasomir", so no program of anybody else is ended,
// and one of this test process's own, as the engines' (kTestEngine): the
// client ends a running word bank by its name before it starts one, and
// test programs run side by side.
inline const QString kTestWordBank = QStringLiteral("phr%1w").arg(::getpid());

// The look-up window as the word-bank clients see it: its state after the
// calls, and the calls in order.
class FakeWordBankView : public WordBankView {
 public:
  void ShowSearchButtons(bool visible) override;
  void ShowExamplesButton(bool visible) override;
  void SetWindowEnabled(bool enabled) override;
  void SetCollectEnabled(bool enabled) override;
  void ShowCollocations(const QStringList& items) override;
  void SetCaption(const QString& text) override;
  void ShowSimilarWordsPage(const QString& page) override;

  bool searchButtons = true;
  bool examplesButton = false;
  bool windowEnabled = true;
  bool collectEnabled = true;
  bool everDisabled = false;
  QStringList listed;
  QString page;
  QString caption;
  QStringList calls;
};

// A learner's world in a scratch folder (engine folder with a fresh exchange
// file, data folder), scripted message boxes, and the local server on
// 127.0.0.1 as main server and web engine.
class LookupTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The word-bank entry with a wait tick of `tickMs`, running the test's
  // own local program.
  WordBankEngine& Engine(int tickMs = 1000);
  // One look-up of `mode` through the entry.
  void LookUp(const QString& mode, const QString& query, bool web, int tickMs = 1000);

  // The stand-in word-bank program, or a shell script, as the test's program.
  bool InstallPhrasomir();
  bool InstallScriptWordBank(const QString& commands);

  QString ExchangeKey(const QString& key) const;
  QString EngineFile(const QString& name) const;
  // The `act` of the usage-log requests the server received, in order.
  QStringList LoggedUses() const;

  // A fresh view, message boxes and server log before the next table case.
  void StartAfresh();

  ScratchFolder scratch_;
  ScriptedPrompts prompts_;
  FakeWordBankView view_;
  std::unique_ptr<standin::LocalServer> server_;

 private:
  std::unique_ptr<EngineWaitTimer> timer_;
  std::unique_ptr<WordBankEngine> engine_;
};

}  // namespace vm::test
