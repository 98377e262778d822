#include "platform/ProcessExitWatch.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include "platform/Process.h"
#include "platform/WaitUntil.h"

namespace vm {

ProcessExitWatch::ProcessExitWatch(qint64 pid) : pid_(pid) {
  // The started child is not reaped before ProcessExitCode reaps it, so the
  // pid cannot name another process here.
  if (pid <= 0 || Ended()) return;
  fd_ = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
  if (fd_ < 0 || !QCoreApplication::instance()) return;
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  notifier_->setEnabled(false);
}

ProcessExitWatch::~ProcessExitWatch() {
  notifier_.reset();
  if (fd_ >= 0) ::close(fd_);
}

bool ProcessExitWatch::Ended() const { return ProcessExitCode(pid_).has_value(); }

bool ProcessExitWatch::WaitForEnd(int limitMs) {
  if (Ended()) return true;
  if (!notifier_) return WaitUntil([this] { return Ended(); }, limitMs);
  // The descriptor becomes readable when the process ends (and stays so, so
  // an end that came before this line wakes the wait at once).
  const QMetaObject::Connection ended =
      QObject::connect(notifier_.get(), &QSocketNotifier::activated, [] { WakeWaits(); });
  notifier_->setEnabled(true);
  const bool result = WaitUntil([this] { return Ended(); }, limitMs);
  notifier_->setEnabled(false);
  QObject::disconnect(ended);
  return result;
}

}  // namespace vm
