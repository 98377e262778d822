/*
 * Builds the surroundings in which an essay check runs from submission to its Finished signal.
 * SetUp points every server root at one local server, and Check wires a new EssayCheck to
 * recording seams and a movable clock. RunEssay then submits text and spins the event loop until
 * Finished, while 5 ms timers play the learner and the test's own triggers.
 */
#include "tests/essay/EssayFixture.h"

#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "tests/checking/EngineScripts.h"

namespace vm::test {
namespace {

// A check that runs the whole essay ends well inside this.
constexpr int kCheckLimitMs = 60000;

}  // namespace

void EssayTest::SetUp() {
  CheckingTest::SetUp();
  standin::ServerSettings settings;
  settings.clientKey = kEssayKey;
  server_ = std::make_unique<standin::LocalServer>(settings);
  ASSERT_TRUE(server_->Start(0));
  Environment& env = App().env;
  env.ClientKey = kEssayKey;
  env.ServerUrlRoot = server_->Root();
  env.WebEnginePublisherRoot = server_->Root();
  env.WebEngineFileServerRoot = server_->Root();
  env.UseWebEngine = true;
  App().account.UserPno = kLearner;
  App().handoff.SelfTopicMode = true;
  App().handoff.CurrentWorkId = "W100";
  learner_.setInterval(5);
  QObject::connect(&learner_, &QTimer::timeout, [this] {
    EngineHandoff& handoff = App().handoff;
    // Overwriting the marker uses up one answer per request. With no answers left, the request
    // stays unanswered.
    if (handoff.EngineResult != "##EDIT##" || correctionsLeft_.isEmpty()) return;
    handoff.EngineResult = correctionsLeft_.takeFirst();
  });
}

void EssayTest::TearDown() {
  learner_.stop();
  // Watcher actions may reach into the check, so their timers go before it does.
  watchers_.clear();
  check_.reset();
  EndTestEngines();
  server_->Stop();
  CheckingTest::TearDown();
}

EssayCheck& EssayTest::Check(int engineTickMs) {
  EssayCheckSeams seams;
  seams.BrowserGoNavigate = [this](const QString& url, int tab) {
    browsed_ << qMakePair(url, tab);
  };
  seams.SyncProgress = [this](const QString& mode) {
    syncModes_ << mode;
    // The hook runs while UploadDone is not yet set by this run.
    if (duringSync_) duringSync_();
    App().wait.UploadDone = true;
  };
  EssayCheckTiming timing;
  timing.engineTickMs = engineTickMs;
  timing.tmrWait = &tmrWait_;
  // The offset is read at each call, so a test can move the clock during a running check.
  timing.clock = [this, real = ProgramClock()] { return real() + clockMovedOnMs_; };
  check_ = std::make_unique<EssayCheck>(window_, essayBar_, seams, timing);
  check_->State().EngineProgramName = kTestEngine;
  QObject::connect(check_.get(), &EssayCheck::Finished, [this] { finished_ = true; });
  return *check_;
}

bool EssayTest::RunEssay(const QString& essay) {
  if (!check_) Check();
  // Cleared before the start, or an earlier run's true would end the wait at once.
  finished_ = false;
  window_.text = essay;
  check_->StartEssayProcess();
  return WaitUntil([this] { return finished_; }, kCheckLimitMs);
}

void EssayTest::AnswerCorrections(const QStringList& answers) {
  correctionsLeft_ = answers;
  learner_.start();
}

void EssayTest::When(std::function<bool()> ready, std::function<void()> action) {
  auto watcher = std::make_unique<QTimer>();
  QTimer* timer = watcher.get();
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, ready, action] {
    if (!ready()) return;
    // Stopped first, so an action that spins the event loop cannot be started again by its own
    // timer.
    timer->stop();
    action();
  });
  timer->start();
  watchers_.push_back(std::move(watcher));
}

QVariant EssayTest::EssayField(const QString& column) {
  return Field("SELECT " + column + " FROM essay WHERE essayId = ?",
               {App().handoff.CurrentEssayId});
}

}  // namespace vm::test
