/*
 * Sends one essay's hand-in as a chain of posts. Start claims a counter shared by the whole
 * program, Post sends and then either ends the chain or books itself again through the pause, and
 * End frees the claim and tells the outcome.
 */
#include "essay/EssayHandIn.h"

#include "essay/EssayRecords.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/ServerRequests.h"

namespace vm {

namespace {

// Hand-ins under way in the program: none or one.
int handInsRunning = 0;

}  // namespace

EssayHandIn::EssayHandIn(WaitTickTimer& tmrWait, QObject* parent)
    : QObject(parent), pause_(tmrWait) {}

EssayHandIn::~EssayHandIn() {
  // Destroyed between two posts, the object gives its claim back here; otherwise AnyRunning would
  // stay true and Start would refuse from then on.
  if (running_) --handInsRunning;
}

bool EssayHandIn::AnyRunning() { return handInsRunning > 0; }

bool EssayHandIn::Start(const QString& essayId, const QString& workId) {
  if (AnyRunning()) return false;
  running_ = true;
  ++handInsRunning;
  essayId_ = essayId;
  workId_ = workId;
  posts_ = 0;
  Post();
  return true;
}

void EssayHandIn::Post() {
  // A request that fails answers "ERR_CONNECT_FAILED": a refusal like any other.
  const QString reply = SetEssayWorkFinal(App().account.UserPno, essayId_, workId_);
  ++posts_;
  LetEventsRun();
  if (reply.startsWith(QLatin1String("OK"))) {
    MarkEssayHandedIn(essayId_, workId_);
    End(true);
  } else if (posts_ >= kMostPosts) {
    End(false);
  } else {
    pause_.Start(kPauseTicks, [this] { Post(); });
  }
}

void EssayHandIn::End(bool accepted) {
  running_ = false;
  // Released before the signal goes out, so that a slot of Ended can start the next hand-in at
  // once.
  --handInsRunning;
  emit Ended(accepted);
}

}  // namespace vm
