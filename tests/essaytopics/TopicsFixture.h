#pragma once
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QVariant>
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

inline constexpr char kTopicsKey[] = "topicskey";
inline constexpr char kLearner[] = "learner01";

// One stored essay and how many of its sentences were wrong.
struct StoredEssay {
  QString essayId;
  QString workId;
  QString quiz;
  QDate day;
  QString finalSet = "N";
  QString upload = "Y";
  int wrongSentences = 0;
  QString text = "I like summer.";
};

// A learner of the campus edition in a scratch folder: an empty Velmora.mdb,
// scripted message boxes, and a local server on 127.0.0.1 that knows the
// learner (a campus login) and is the main server.
class TopicsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Inserts the essay row and its wrong sentences (and one correct one).
  void Store(const StoredEssay& essay);
  QVariant Field(const QString& sql, const QVariantList& params = {});
  QString SetupKey(const QString& key) const;
  // Gives the learner an assignment on the server.
  void Assign(const QString& workId, const QString& title);

  ScratchFolder scratch_;
  ScriptedPrompts prompts_;
  std::unique_ptr<standin::LocalServer> server_;
};

}  // namespace vm::test
