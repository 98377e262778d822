#include "startup/RequestBudget.h"

#include <QElapsedTimer>
#include <algorithm>
#include <utility>

namespace vm {
namespace {

// The budgets in force, the outermost first. One thread asks the server.
std::vector<RequestBudget*>& inForce() {
  static std::vector<RequestBudget*> budgets;
  return budgets;
}

}  // namespace

SteadyClock ProgramClock() {
  return [] {
    static const QElapsedTimer started = [] {
      QElapsedTimer timer;
      timer.start();
      return timer;
    }();
    return started.elapsed();
  };
}

Deadline::Deadline(qint64 limitMs, SteadyClock clock)
    : clock_(std::move(clock)), endsAt_(clock_() + limitMs) {}

qint64 Deadline::RemainingMs() const { return std::max<qint64>(endsAt_ - clock_(), 0); }

qint64 Deadline::RemainingBeforeMs(qint64 reserveMs) const {
  return std::max<qint64>(RemainingMs() - reserveMs, 0);
}

RequestBudget::RequestBudget(qint64 limitMs) : limitMs_(limitMs) { inForce().push_back(this); }

RequestBudget::RequestBudget(const Deadline& deadline) : deadline_(deadline) {
  inForce().push_back(this);
}

qint64 RequestBudget::RemainingMs() const {
  return deadline_ ? deadline_->RemainingMs() : limitMs_ - spentMs_;
}

RequestBudget::~RequestBudget() { std::erase(inForce(), this); }

std::optional<qint64> RequestBudget::Left() {
  std::optional<qint64> left;
  for (const RequestBudget* budget : inForce())
    left = std::min(left.value_or(budget->RemainingMs()), budget->RemainingMs());
  if (left) left = std::max<qint64>(*left, 0);
  return left;
}

void RequestBudget::Charge(qint64 ms) {
  for (RequestBudget* budget : inForce()) budget->spentMs_ += ms;
}

RequestBudgetsAside::RequestBudgetsAside() : kept_(std::exchange(inForce(), {})) {}

RequestBudgetsAside::~RequestBudgetsAside() {
  // Budgets begun meanwhile have ended with their scopes.
  inForce() = std::move(kept_);
}

}  // namespace vm
