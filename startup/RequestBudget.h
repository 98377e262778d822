#pragma once
#include <QElapsedTimer>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

namespace vm {

// Milliseconds on a clock that only goes forward; tests give their own.
using SteadyClock = std::function<qint64()>;
// The program's steady clock (milliseconds since its first use).
SteadyClock ProgramClock();

// A point on a steady clock `limitMs` after its construction: what is left
// counts everything that happened meanwhile, the waits for the server and
// the program's own work alike.
class Deadline {
 public:
  Deadline(qint64 limitMs, SteadyClock clock = ProgramClock());

  // Never below 0.
  qint64 RemainingMs() const;
  bool Passed() const { return RemainingMs() == 0; }
  // What is left, less `reserveMs` kept for the work after (never below 0).
  qint64 RemainingBeforeMs(qint64 reserveMs) const;

 private:
  SteadyClock clock_;
  qint64 endsAt_;
};

// Time shared by every server request made while it lives: a request waits
// no longer than what is left of it (nor of any budget around it), and once
// it is spent the next requests are not sent and fail at once, as requests
// that ran out of time. The time spent waiting for the server counts, and
// the program's own work where it says so (ChargedWork); a box the learner
// reads between two requests costs nothing. The start-up
// holds one (StartupRequests), and so does a quiet synchronisation run.
// A budget held to a Deadline counts the clock instead: what the program
// does between its requests is spent from it too (the quit, an essay's
// closing upload).
class RequestBudget {
 public:
  explicit RequestBudget(qint64 limitMs);
  explicit RequestBudget(const Deadline& deadline);
  ~RequestBudget();
  RequestBudget(const RequestBudget&) = delete;
  RequestBudget& operator=(const RequestBudget&) = delete;

  qint64 RemainingMs() const;

  // What is left of the tightest budget in force (never below 0); none when
  // no budget is.
  static std::optional<qint64> Left();
  // Charges the time of one request to every budget in force.
  static void Charge(qint64 ms);

 private:
  qint64 limitMs_ = 0;
  qint64 spentMs_ = 0;
  std::optional<Deadline> deadline_;
};

// Charges the time it lives to every budget in force: the program's own work
// between two requests (a download storing a page it received) holds the
// learner up as much as waiting for the server does.
class ChargedWork {
 public:
  ChargedWork() { clock_.start(); }
  ~ChargedWork() { RequestBudget::Charge(clock_.elapsed()); }
  ChargedWork(const ChargedWork&) = delete;
  ChargedWork& operator=(const ChargedWork&) = delete;

 private:
  QElapsedTimer clock_;
};

// Lays the budgets in force aside while it lives (a window the learner works
// in, such as the campus login, asks as always), and puts them back after.
class RequestBudgetsAside {
 public:
  RequestBudgetsAside();
  ~RequestBudgetsAside();
  RequestBudgetsAside(const RequestBudgetsAside&) = delete;
  RequestBudgetsAside& operator=(const RequestBudgetsAside&) = delete;

 private:
  std::vector<RequestBudget*> kept_;
};

}  // namespace vm
