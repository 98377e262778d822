#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

#include "startup/Prompts.h"
#include "tests/support/ScratchFolder.h"

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace vm {
class frmMain;
}

namespace vm::test {

// The learner's world in a scratch folder (engine folder with a fresh
// exchange file, setup.set, an empty Velmora.mdb), message boxes answered by
// a script, the program's end recorded instead of carried out, and the real
// main bar, unloaded before and after every test.
class MainBarTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static frmMain& Bar();
  // Loads the bar and waits until its fade-in has ended.
  void LoadBar();

  QVariant Field(const QString& sql, const QVariantList& params = {});
  void Exec(const QString& sql);
  QString ExchangeKey(const QString& key) const;

  ScratchFolder scratch_;
  ScriptedPrompts prompts_;
  int programEnds_ = 0;
};

// How long a window test waits for what it expects.
inline constexpr int kLimitMs = 20000;

}  // namespace vm::test
