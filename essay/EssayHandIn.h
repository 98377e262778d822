#pragma once
#include <QObject>
#include <QString>

#include "essay/WaitTickPause.h"

namespace vm {

class WaitTickTimer;

// The hand-in of an essay as the final version of its assignment:
// SetEssayWorkFinal is posted until the server's reply begins "OK", at most
// eleven times, three ticks of the wait timer apart (none after the last).
// When the server agrees, the essay's row gets finalSet 'Y'; otherwise it is
// left as it is. The posts follow one another from the event loop; Ended
// tells the outcome. The caller shows the messages. One hand-in runs at a
// time in the whole program, whichever window started it (the essay check,
// the essay list).
class EssayHandIn : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMostPosts = 11;
  static constexpr int kPauseTicks = 3;

  // `tmrWait` is the synchronisation window's wait timer (SyncWaitTimer()).
  explicit EssayHandIn(WaitTickTimer& tmrWait, QObject* parent = nullptr);
  ~EssayHandIn() override;

  // Starts the posts for the learner's essay (UserPno); false, changing
  // nothing, while a hand-in runs anywhere in the program.
  bool Start(const QString& essayId, const QString& workId);
  bool IsRunning() const { return running_; }
  // A hand-in of any window is under way.
  static bool AnyRunning();

 signals:
  void Ended(bool accepted);

 private:
  void Post();
  void End(bool accepted);

  WaitTickPause pause_;
  QString essayId_;
  QString workId_;
  int posts_ = 0;
  bool running_ = false;
};

}  // namespace vm
