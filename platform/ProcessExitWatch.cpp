#include "platform/ProcessExitWatch.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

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
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  const QMetaObject::Connection ended =
      QObject::connect(notifier_.get(), &QSocketNotifier::activated, &loop, &QEventLoop::quit);
  // The descriptor stays readable once the process has ended, so an end
  // that came before this line wakes the loop at once.
  notifier_->setEnabled(true);
  limit.start(limitMs);
  loop.exec();
  notifier_->setEnabled(false);
  QObject::disconnect(ended);
  return Ended();
}

}  // namespace vm
