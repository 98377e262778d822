#pragma once
#include <QtGlobal>
#include <memory>

class QSocketNotifier;

namespace vm {

// Watches a program this program started (StartProgram) for its end. The
// kernel makes a process file descriptor readable the moment the process
// ends, so a wait wakes on that event instead of testing at intervals; where
// the kernel has no such descriptor, the wait tests with the wait helper.
class ProcessExitWatch {
 public:
  explicit ProcessExitWatch(qint64 pid);
  ~ProcessExitWatch();
  ProcessExitWatch(const ProcessExitWatch&) = delete;
  ProcessExitWatch& operator=(const ProcessExitWatch&) = delete;

  // True once the process has ended (its exit code is then ProcessExitCode's).
  bool Ended() const;

  // Lets events run until the process has ended or `limitMs` has passed;
  // answers Ended().
  bool WaitForEnd(int limitMs);

 private:
  qint64 pid_;
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace vm
