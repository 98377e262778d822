#include "checking/ScopedRequestDeadline.h"

#include <algorithm>

#include "startup/AppState.h"

namespace vm {

ScopedRequestDeadline::ScopedRequestDeadline(qint64 remainingMs) {
  Environment& env = App().env;
  connectMs_ = env.RequestConnectTimeoutMs;
  totalMs_ = env.RequestTotalTimeoutMs;
  // A limit of 0 would mean "none" to the transport: at least 1 ms.
  const int limit = static_cast<int>(std::clamp<qint64>(remainingMs, 1, std::max(1, totalMs_)));
  env.RequestTotalTimeoutMs = limit;
  env.RequestConnectTimeoutMs = std::min(connectMs_, limit);
}

ScopedRequestDeadline::~ScopedRequestDeadline() {
  Environment& env = App().env;
  env.RequestConnectTimeoutMs = connectMs_;
  env.RequestTotalTimeoutMs = totalMs_;
}

}  // namespace vm
