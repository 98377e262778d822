#pragma once
#include <QString>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "standins/server/FormRequest.h"

namespace vm::standin {

// The requests the server received, newest last, so that tests can assert on
// the exact bytes and fields a client sent. A long-running server must not
// grow without end, and a log must never hold a password, so it keeps:
// - at most `capacity` requests and `byteBudget` bytes in all, the oldest
//   going first;
// - of each request, at most kKeptBytes of its body, of its query and of its
//   fields (a larger request is kept cut short, marked `cut`);
// - each request counted by what it takes in memory: a field by its place in
//   the list and its texts, not by its characters alone;
// - no value of a password field: only its keyed digest (FormRequest::SecretWas).
class ReceivedLog {
 public:
  static constexpr qsizetype kKeptBytes = 64 * 1024;
  static constexpr size_t kDefaultByteBudget = 16u * 1024 * 1024;

  explicit ReceivedLog(size_t capacity = 1000, size_t byteBudget = kDefaultByteBudget)
      : capacity_(capacity), byteBudget_(byteBudget) {}

  void Add(const FormRequest& request);
  std::vector<FormRequest> All() const;
  // The newest request for that page (any page when empty).
  std::optional<FormRequest> Last(const QString& page = {}) const;
  int Count(const QString& page = {}) const;
  void Clear();
  // The bytes the kept requests take, as counted against the budget.
  size_t KeptBytes() const;

 private:
  struct Kept {
    FormRequest request;
    size_t bytes = 0;
  };
  mutable std::mutex lock_;
  std::deque<Kept> requests_;
  size_t capacity_;
  size_t byteBudget_;
  size_t keptBytes_ = 0;
};

// The copy of a request that the log keeps (see ReceivedLog).
FormRequest KeptCopy(const FormRequest& request);

}  // namespace vm::standin
