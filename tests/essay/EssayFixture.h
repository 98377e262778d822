#pragma once
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "account/WaitTickTimer.h"
#include "essay/EssayCheck.h"
#include "standins/server/LocalServer.h"
#include "tests/checking/CheckingFixture.h"
#include "tests/essay/FakeEssayViews.h"

namespace vm::test {

inline constexpr char kEssayKey[] = "essaykey";
inline constexpr char kLearner[] = "12345678";

// A learner's world for the essay check: the checking world of a scratch
// folder, a local server on 127.0.0.1 that serves as the main server, the
// web engine and the engine-page server, and the two windows as fakes. The
// synchronisation run is a seam that records its mode and reports at once.
class EssayTest : public CheckingTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new check, with the given tick of the engine wait and a short tick of
  // the wait timer; Running() is the check made last.
  EssayCheck& Check(int engineTickMs = 1000);
  EssayCheck& Running() { return *check_; }

  // Types the essay into the window and submits it; true when the check
  // ended (Finished) within a generous limit.
  bool RunEssay(const QString& essay);

  // The learner's answers at the main bar, one per correction asked for
  // (the corrected sentence, or "#EDIT_BREAK#" for item 10).
  void AnswerCorrections(const QStringList& answers);
  // Runs `action` once, from the event loop, as soon as `ready` holds.
  void When(std::function<bool()> ready, std::function<void()> action);

  // The essay record of the check that ran last.
  QVariant EssayField(const QString& column);

  std::unique_ptr<standin::LocalServer> server_;
  FakeEssayWindow window_;
  FakeEssayBar essayBar_;
  QStringList syncModes_;
  QList<QPair<QString, int>> browsed_;
  QStringList correctionsLeft_;
  bool finished_ = false;
  // The check's steady clock runs this far ahead of the program's: a test
  // moves it on to stand for the program's own work.
  qint64 clockMovedOnMs_ = 0;
  // Runs inside the synchronisation run, before it reports back.
  std::function<void()> duringSync_;

 private:
  std::unique_ptr<EssayCheck> check_;
  QTimer learner_;
  WaitTickTimer tmrWait_{1};
  std::vector<std::unique_ptr<QTimer>> watchers_;
};

}  // namespace vm::test
