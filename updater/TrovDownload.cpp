/*
 * Runs one download at a time on the calling thread and reports it through signals. Both start
 * methods hand their transfer to run, which connects the callbacks, waits for the end and turns
 * the outcome into a code and text. The flag bindingHeld_ ties run and KillTrov together: it is
 * set when the transfer starts and dropped by whichever finishes first, and run reads it
 * afterwards to tell a killed transfer from a failed one.
 */
#include "updater/TrovDownload.h"

#include <array>
#include <utility>

#include "platform/WaitUntil.h"

namespace vm {

// Searches the table from the top. kAborted (0x80004004) has no row, so a cancelled transfer gets
// the text "Unknown."
QString GetBindErrorText(quint32 code) {
  static const std::array<std::pair<quint32, const char*>, 23> texts = {{
      {0x800C0002, "Invalid URL."},
      {0x800C0003, "No Session."},
      {0x800C0004, "Cannot Connect"},
      {0x800C0005, "Resource Not Found."},
      {0x800C0006, "File Not Found."},
      {0x800C0007, "Data Not Available."},
      {0x800C0008, "Download Failure."},
      {0x800C0009, "Authentication Failure."},
      {0x800C000A, "No Valid Media."},
      {0x800C000B, "Connection Timeout."},
      {0x800C000C, "Invalid Request."},
      {0x800C000D, "Unknown Protocol."},
      {0x800C000E, "Security Problem."},
      {0x800C000F, "Cannot Load Data."},
      {0x800C0010, "Cannot Instantiate Object."},
      {0x800C0011, "Default Action."},
      {0x800C0013, "QueryOption Unknown."},
      {0x800C0014, "Redirect Failed."},
      {0x800C0015, "Redirect To Dir."},
      {0x800C0016, "Cannot Lock Request."},
      {0x800C0100, "Code Download Declined."},
      {0x800C0200, "Result Dispatched."},
      {0x800C0300, "Cannot Replace SFP File."},
  }};
  for (const auto& [known, text] : texts)
    if (known == code) return QString::fromLatin1(text);
  return QStringLiteral("Unknown.");
}

quint32 BindErrorCode(const DownloadResult& result) {
  switch (result.outcome) {
    case DownloadOutcome::Done:
      return 0;
    case DownloadOutcome::Cancelled:
      return kAborted;
    case DownloadOutcome::InvalidAddress:
      return kInetInvalidUrl;
    case DownloadOutcome::CannotResolve:
      return kInetResourceNotFound;
    case DownloadOutcome::CannotConnect:
      return kInetCannotConnect;
    case DownloadOutcome::TimedOut:
      return kInetConnectionTimeout;
    case DownloadOutcome::SecurityProblem:
      return kInetSecurityProblem;
    case DownloadOutcome::HttpError:
      // The status picks the code: 404 becomes 0x800C0006, "File Not Found."; 407 becomes
      // 0x800C0009, "Authentication Failure."; 500 falls through to 0x800C0008, "Download
      // Failure."
      if (result.status == 404 || result.status == 410) return kInetObjectNotFound;
      if (result.status == 401 || result.status == 407) return kInetAuthenticationRequired;
      return kInetDownloadFailure;
    case DownloadOutcome::TransferFailed:
      return kInetDataNotAvailable;
    case DownloadOutcome::WriteFailed:
    case DownloadOutcome::TooLarge:
      return kInetDownloadFailure;
  }
  return kInetDownloadFailure;
}

TrovDownload::TrovDownload(DownloadLimits limits, QObject* parent)
    : QObject(parent), limits_(limits) {}

std::optional<bool> TrovDownload::StartTheStinkinDownLoad(const QString& File2DownLoad,
                                                          const QString& File2Save) {
  // Capturing by reference works here because run calls the function before it returns.
  return run([&](const DownloadCallbacks& callbacks) {
    return download_.Run(File2DownLoad, File2Save, callbacks, limits_);
  });
}

std::optional<bool> TrovDownload::StartTheStinkinDownLoad(const QString& File2DownLoad,
                                                          int fileFd) {
  return run([&](const DownloadCallbacks& callbacks) {
    return download_.Run(File2DownLoad, fileFd, callbacks, limits_);
  });
}

std::optional<bool> TrovDownload::run(
    const std::function<DownloadResult(const DownloadCallbacks&)>& transfer) {
  // Events run during a transfer, so a slot can call in again. Both tests are needed: KillTrov
  // drops the binding while the transfer may still be ending, and IsRunning covers that gap.
  if (bindingHeld_ || download_.IsRunning()) return std::nullopt;
  DownloadCallbacks callbacks;
  callbacks.started = [this] {
    // Set before the signal, so a slot of TrovDLStart that calls KillTrov already finds the
    // binding held.
    bindingHeld_ = true;
    emit TrovDLStart();
  };
  callbacks.progress = [this](qint64 received, qint64 total) {
    // Without a known total there is no share to show, so no progress signal is sent.
    if (total > 0) emit TrovDLProg(received, total);
  };
  // This is where a click in the window can reach KillTrov while `transfer` below is still on the
  // stack.
  callbacks.waiting = [] { LetEventsRun(); };
  const DownloadResult result = transfer(callbacks);
  // An address refused before the start raised no TrovDLStart, so it ends without a signal too.
  if (result.outcome == DownloadOutcome::InvalidAddress && !bindingHeld_) return false;
  if (result.ok()) {
    emit TrovDLDone();
  } else {
    const quint32 code = BindErrorCode(result);
    // The last argument comes from the binding, not from the outcome, so it is true after KillTrov
    // dropped it.
    emit TrovDLCrash(code, GetBindErrorText(code), !bindingHeld_);
  }
  // Cleared only after the signals: while the binding is held, a slot of TrovDLDone that directly
  // starts another download gets an empty result.
  bindingHeld_ = false;
  return result.ok();
}

// When an event during the transfer calls this, TrovDLCancelled comes before the TrovDLCrash of a
// cancelled outcome, since run goes on only once this method has returned.
void TrovDownload::KillTrov() {
  if (bindingHeld_ && download_.IsRunning()) {
    download_.Cancel();
  } else {
    emit StatusLine(QStringLiteral("Binding Error Ignored"));
  }
  emit TrovDLCancelled();
  bindingHeld_ = false;
}

int TrovDownload::DeleteTrovCache(const QString&) { return 0; }

}  // namespace vm
