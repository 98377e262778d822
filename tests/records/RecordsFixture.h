#pragma once
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <ostream>

#include "platform/Database.h"
#include "startup/Prompts.h"
#include "tests/records/FakeRecordsBar.h"
#include "tests/support/ScratchFolder.h"

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace vm::test {

// The days of the fixture's sentences.
inline const QDate kDay1(2014, 3, 2);
inline const QDate kDay2(2014, 3, 5);
inline const QDate kDay3(2014, 11, 20);

// A learner's world in a scratch folder: an empty Velmora.mdb, scripted
// message boxes and a fake main bar.
class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Stores a sentence row as the engine clients and the essay check do
  // (apostrophes as U+2019); essayId "0" is a single sentence.
  void AddCorrect(const QString& sid, const QString& sentence, const QDate& day,
                  const QString& upload = "N", const QString& essayId = "0");
  void AddWrong(const QString& id, const QString& sentence, const QDate& day,
                const QString& upload = "N", const QString& essayId = "0");
  // The fixture's records: see the comment in RecordsFixture.cpp.
  void AddStandardRows();

  // Writes the rows `add` adds (AddCorrect, AddWrong) in one transaction:
  // thousands of rows with one disk sync, not one each.
  void InOneTransaction(const std::function<void()>& add);

  QVariant Field(const QString& sql, const QVariantList& params = {});
  void Exec(const QString& sql, const QVariantList& params = {});
  // The upload flags of a table, in stored order.
  QString Flags(const QString& table);

  ScratchFolder scratch_;
  ScriptedPrompts prompts_;
  FakeRecordsBar bar_;

 private:
  // The connection of InOneTransaction while it runs.
  std::unique_ptr<Database> batch_;
};

// A page written by the program, as the browser would read it back: the
// values of the check boxes "chk" n and of the hidden fields "rec" n.
struct ReadBackPage {
  explicit ReadBackPage(const QString& html);
  QMap<int, QString> boxes;
  QMap<int, QString> fields;
};

}  // namespace vm::test
