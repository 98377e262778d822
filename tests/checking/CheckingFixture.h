#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <QVariantList>
#include <memory>
#include <ostream>

#include "checking/EngineWaitTimer.h"
#include "checking/SentenceCheck.h"
#include "startup/Prompts.h"
#include "tests/checking/FakeMainBar.h"
#include "tests/support/ScratchFolder.h"

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace vm::test {

// A learner's world in a scratch folder: engine folder with a fresh exchange
// file, setup.set, an empty Velmora.mdb, scripted message boxes and a fake
// main bar. The engine wait's tick is given per test.
class CheckingTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The check entry with a wait tick of `tickMs` (15 ticks end a wait).
  SentenceCheck& Entry(int tickMs = 1000);
  // Its engine wait (after Entry).
  const EngineWaitTimer& WaitTimer() const { return *timer_; }

  // Types a sentence into the bar and presses Enter; answers the key code.
  int16_t TypeAndEnter(const QString& text);

  // Count of rows of a table; field 0 of the first row of a query.
  int Rows(const QString& table);
  QVariant Field(const QString& sql, const QVariantList& params = {});
  void Exec(const QString& sql, const QVariantList& params = {});

  QString ExchangeKey(const QString& key) const;
  QString SetupKey(const QString& key) const;
  QString EngineFile(const QString& name) const;

  // A fresh bar and message boxes, and no sentence records, before the
  // next case of a table.
  void StartAfresh();

  // Nothing of a check is left behind: the learner's records unchanged, the
  // box uncoloured, NeedSync not written.
  void ExpectNothingStored();

  ScratchFolder scratch_;
  ScriptedPrompts prompts_;
  FakeMainBar bar_;

 private:
  std::unique_ptr<EngineWaitTimer> timer_;
  std::unique_ptr<SentenceCheck> entry_;
};

}  // namespace vm::test
