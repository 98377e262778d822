#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <QVariantList>

#include "startup/Prompts.h"
#include "tests/support/ScratchFolder.h"

namespace vm::test {

// A learner's world in a scratch folder: an empty Velmora.mdb and an empty
// error catalogue err4list.mdb made from the program's schemas, reached
// through the environment's connection strings, and scripted message boxes.
class ErrStatsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Rows of the catalogue (an outline may be a null QVariant) and of the
  // learner's wrong sentences, in the order given.
  void AddCategory(const QString& id, const QString& name);
  void AddCode(const QString& code, const QVariant& outline);
  void AddSentence(const QString& code, const QString& sentence, const QString& upload = "Y");

  ScratchFolder scratch_;
  ScriptedPrompts prompts_;
};

// How long a window test waits for what it expects.
inline constexpr int kLimitMs = 20000;

}  // namespace vm::test
