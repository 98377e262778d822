#pragma once
#include <QtGlobal>

namespace vm {

// Shortens the limits of every server request made while it lives, so that
// no request outlasts `remainingMs` (a wait that has its own limit cannot be
// held longer by a stalled server). The limits are put back when it ends.
class ScopedRequestDeadline {
 public:
  explicit ScopedRequestDeadline(qint64 remainingMs);
  ~ScopedRequestDeadline();
  ScopedRequestDeadline(const ScopedRequestDeadline&) = delete;
  ScopedRequestDeadline& operator=(const ScopedRequestDeadline&) = delete;

 private:
  int connectMs_;
  int totalMs_;
};

// Runs one request (any callable) held to `remainingMs`.
template <typename Request>
auto RequestWithin(qint64 remainingMs, const Request& request) {
  ScopedRequestDeadline deadline(remainingMs);
  return request();
}

}  // namespace vm
