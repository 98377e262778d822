#include "startup/RequestBudget.h"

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

RequestBudget::RequestBudget(qint64 limitMs) : limitMs_(limitMs) { inForce().push_back(this); }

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
