#pragma once
#include <QString>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "standins/server/FormRequest.h"

namespace vm::standin {

// The requests the server received, newest last, so that tests can assert on
// the exact bytes and fields a client sent. It keeps the last `capacity`
// requests only, so a long-running server does not grow without end.
class ReceivedLog {
 public:
  explicit ReceivedLog(size_t capacity = 1000) : capacity_(capacity) {}

  void Add(const FormRequest& request);
  std::vector<FormRequest> All() const;
  // The newest request for that page (any page when empty).
  std::optional<FormRequest> Last(const QString& page = {}) const;
  int Count(const QString& page = {}) const;
  void Clear();

 private:
  mutable std::mutex lock_;
  std::deque<FormRequest> requests_;
  size_t capacity_;
};

}  // namespace vm::standin
