#pragma once
#include <QString>
#include <functional>

namespace vm {

// Limits of one download. A silent server must never hold the program: the
// connection has its own limit, and a transfer that receives no byte for
// `stallMs` ends as timed out. `totalMs` 0 puts no limit on the whole
// transfer. `maxBytes` (0: none) bounds what is written: a body longer than
// it, or longer than the length the server announced, ends the transfer as
// TooLarge as soon as it passes the bound, and an announced length above it
// ends the transfer before its body is written.
struct DownloadLimits {
  int connectMs = 15000;
  int stallMs = 30000;
  int totalMs = 0;
  qint64 maxBytes = 0;
};

// How a download ended.
enum class DownloadOutcome {
  Done,
  Cancelled,        // Cancel() was asked for
  InvalidAddress,   // not an http or https address; nothing was sent
  CannotResolve,    // the host name is unknown
  CannotConnect,    // no connection to the host
  TimedOut,         // the connection, a stall or the whole transfer took too long
  HttpError,        // the server answered with an error status (see status)
  SecurityProblem,  // the https certificate or handshake failed
  WriteFailed,      // the local file could not be written (a full disk ends it at once)
  TooLarge,         // the body passed its bound (DownloadLimits::maxBytes, the announced length)
  TransferFailed,   // the transfer broke off for another reason
};

struct DownloadResult {
  DownloadOutcome outcome = DownloadOutcome::TransferFailed;
  long status = 0;  // the HTTP status, 0 when no reply arrived
  QString error;    // why it failed, for the caller's own use
  bool ok() const { return outcome == DownloadOutcome::Done; }
};

// What a running download tells its owner, all on the calling thread.
struct DownloadCallbacks {
  // The transfer begins (before the connection is made).
  std::function<void()> started;
  // Bytes received so far and the length the server announced (0 when it
  // named none); called whenever more bytes have arrived.
  std::function<void(qint64 received, qint64 total)> progress;
  // Called between two short polls of the connection (every few tens of
  // milliseconds), so that the owner lets its window events run.
  std::function<void()> waiting;
};

// Downloads one http or https address into a file on the calling thread,
// without worker threads: the call returns when the transfer has ended, and
// the callbacks run inside it. The file is created anew, private to the user
// (0600), never through a symbolic link; after a failure a partial file is
// left for the caller to delete. Redirects are followed (http and https
// only) and https certificates are verified.
class FileDownload {
 public:
  DownloadResult Run(const QString& url, const QString& filePath,
                     const DownloadCallbacks& callbacks, const DownloadLimits& limits = {});
  // The same into a file the caller holds open (written from its current
  // offset; the caller's descriptor stays open).
  DownloadResult Run(const QString& url, int fileFd, const DownloadCallbacks& callbacks,
                     const DownloadLimits& limits = {});
  // Asks the running transfer to stop; Run then returns Cancelled. Meant to be
  // called from a callback or from an event the callbacks let run. Does
  // nothing when no transfer runs.
  void Cancel();
  bool IsRunning() const { return running_; }

 private:
  bool running_ = false;
  bool cancelRequested_ = false;
};

}  // namespace vm
