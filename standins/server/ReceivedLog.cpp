#include "standins/server/ReceivedLog.h"

namespace vm::standin {

void ReceivedLog::Add(const FormRequest& request) {
  std::lock_guard<std::mutex> guard(lock_);
  requests_.push_back(request);
  while (requests_.size() > capacity_) requests_.pop_front();
}

std::vector<FormRequest> ReceivedLog::All() const {
  std::lock_guard<std::mutex> guard(lock_);
  return {requests_.begin(), requests_.end()};
}

std::optional<FormRequest> ReceivedLog::Last(const QString& page) const {
  std::lock_guard<std::mutex> guard(lock_);
  for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
    if (page.isEmpty() || it->page == page) return *it;
  return std::nullopt;
}

int ReceivedLog::Count(const QString& page) const {
  std::lock_guard<std::mutex> guard(lock_);
  int count = 0;
  for (const FormRequest& request : requests_)
    if (page.isEmpty() || request.page == page) ++count;
  return count;
}

void ReceivedLog::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  requests_.clear();
}

}  // namespace vm::standin
