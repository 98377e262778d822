/*
 * Runs one HTTP transfer on the calling thread by driving a curl multi handle in a loop. Each
 * round lets curl move data, which reaches the file through the write callback, then reports
 * progress, checks for a stall, lets the owner's events run and polls briefly. The callback can
 * only tell curl that writing failed, so it leaves the reason in a shared Sink, and Run combines
 * that with its own flags and curl's result into one outcome. The overload that takes a path
 * creates the file and hands its descriptor to the other.
 */
#include "platform/Download.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/CurlTransfer.h"
#include "platform/HttpClient.h"

namespace vm {
namespace {

using Clock = std::chrono::steady_clock;

// How long one poll of the connection may block before the owner's events run.
constexpr int kPollMs = 20;

// Shared by Run and the write callback for one transfer. `fd` is Run's own duplicate, and
// `received` counts only blocks written whole.
struct Sink {
  int fd = -1;
  CURL* curl = nullptr;
  qint64 maxBytes = 0;  // 0: no bound of our own
  qint64 received = 0;
  bool writeFailed = false;
  bool tooLarge = false;
};

// True when the body would pass its bound with `more` bytes: the fixed bound
// or the length the server announced, whichever is smaller; a length
// announced above the fixed bound passes it before any byte is written.
bool passesBound(const Sink& sink, qint64 more) {
  if (sink.maxBytes <= 0) return false;
  curl_off_t announced = -1;
  curl_easy_getinfo(sink.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  if (announced > sink.maxBytes) return true;
  // Without an announced length (-1) only maxBytes binds. With maxBytes 1000 and 600 announced the
  // bound is 600, so a block of 200 after 500 bytes is refused.
  const qint64 bound = announced >= 0 ? std::min<qint64>(announced, sink.maxBytes) : sink.maxBytes;
  return sink.received + more > bound;
}

size_t writeToFile(char* data, size_t size, size_t count, void* target) {
  auto* sink = static_cast<Sink*>(target);
  const size_t bytes = size * count;
  if (passesBound(*sink, static_cast<qint64>(bytes))) {
    sink->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  size_t done = 0;
  while (done < bytes) {
    const ssize_t w = ::write(sink->fd, data + done, bytes - done);
    if (w <= 0) {
      sink->writeFailed = true;
      return 0;  // ends the transfer with a write error
    }
    done += static_cast<size_t>(w);
  }
  sink->received += static_cast<qint64>(bytes);
  return bytes;
}

// A new private file in place of whatever stood there; never through a link.
int createFile(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  ::unlink(name.constData());
  // O_EXCL makes the open fail if something appeared at the path after the unlink, rather than
  // write into it.
  return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

DownloadOutcome outcomeOf(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return DownloadOutcome::Done;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return DownloadOutcome::CannotResolve;
    case CURLE_COULDNT_CONNECT:
      return DownloadOutcome::CannotConnect;
    case CURLE_OPERATION_TIMEDOUT:
      return DownloadOutcome::TimedOut;
    case CURLE_HTTP_RETURNED_ERROR:
      return DownloadOutcome::HttpError;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
      return DownloadOutcome::SecurityProblem;
    case CURLE_WRITE_ERROR:
      return DownloadOutcome::WriteFailed;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return DownloadOutcome::InvalidAddress;
    default:
      return DownloadOutcome::TransferFailed;
  }
}

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiDeleter {
  void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};

}  // namespace

DownloadResult FileDownload::Run(const QString& url, const QString& filePath,
                                 const DownloadCallbacks& callbacks, const DownloadLimits& limits) {
  // The other overload refuses both cases before it looks at the descriptor, so -1 will do, and a
  // file already at filePath is not removed.
  if (running_ || !IsHttpUrl(url)) return Run(url, -1, callbacks, limits);
  const int fd = createFile(filePath);
  if (fd < 0) {
    DownloadResult result;
    result.outcome = DownloadOutcome::WriteFailed;
    result.error = "cannot create " + filePath;
    return result;
  }
  DownloadResult result = Run(url, fd, callbacks, limits);
  // Some file systems report a failed write only at close, so a finished download can still turn
  // into WriteFailed here.
  if (::close(fd) != 0 && result.ok()) {
    result.outcome = DownloadOutcome::WriteFailed;
    result.error = "cannot write " + filePath;
  }
  return result;
}

DownloadResult FileDownload::Run(const QString& url, int fileFd, const DownloadCallbacks& callbacks,
                                 const DownloadLimits& limits) {
  DownloadResult result;
  if (running_) {
    result.error = "a download already runs";
    return result;
  }
  if (!IsHttpUrl(url)) {
    result.outcome = DownloadOutcome::InvalidAddress;
    result.error = "not an http or https address";
    return result;
  }
  std::unique_ptr<CURL, EasyDeleter> easy(NewCurlHandle());
  std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  Sink sink;
  // The duplicate shares the caller's file offset but can be closed here, which brings out late
  // write errors while the caller's descriptor stays open.
  sink.fd = fileFd < 0 ? -1 : ::fcntl(fileFd, F_DUPFD_CLOEXEC, 0);
  if (!easy || !multi || sink.fd < 0) {
    if (sink.fd >= 0) ::close(sink.fd);
    result.outcome = DownloadOutcome::WriteFailed;
    result.error = "cannot write the file";
    return result;
  }

  char errorText[CURL_ERROR_SIZE] = {0};
  CURL* c = easy.get();
  SetUpCurlTransfer(c, url, limits.connectMs, limits.totalMs, errorText);
  // A status of 400 or above ends the transfer as an error; otherwise the server's error page
  // would be saved as the file.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeToFile);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  sink.curl = c;
  sink.maxBytes = limits.maxBytes;
  curl_multi_add_handle(multi.get(), c);

  running_ = true;
  cancelRequested_ = false;
  if (callbacks.started) callbacks.started();

  // -1 differs from the initial count of 0, so the first round reports progress even when no byte
  // has arrived.
  qint64 reported = -1;
  auto lastByteAt = Clock::now();
  bool stalled = false;
  int stillRunning = 1;
  while (!cancelRequested_) {
    curl_multi_perform(multi.get(), &stillRunning);
    if (sink.received != reported) {
      reported = sink.received;
      lastByteAt = Clock::now();
      curl_off_t length = -1;
      curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
      if (callbacks.progress) callbacks.progress(sink.received, length > 0 ? length : 0);
    }
    if (!stillRunning || cancelRequested_) break;
    // Checked after the perform, so bytes that came in during a slow callback are counted first.
    // Time spent connecting counts as silence too.
    if (Clock::now() - lastByteAt >= std::chrono::milliseconds(limits.stallMs)) {
      stalled = true;
      break;
    }
    if (callbacks.waiting) callbacks.waiting();
    if (cancelRequested_) break;
    curl_multi_poll(multi.get(), nullptr, 0, kPollMs, nullptr);
  }

  CURLcode code = CURLE_OK;
  bool finished = false;
  int queued = 0;
  // Read before the handle is removed, since the message does not survive that. When the loop was
  // left early there may be none, and `finished` stays false.
  while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
    if (message->msg == CURLMSG_DONE) {
      code = message->data.result;
      finished = true;
    }
  }
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
  curl_multi_remove_handle(multi.get(), c);
  const bool closed = ::close(sink.fd) == 0;
  running_ = false;

  // A cancel that comes with the last bytes, for instance from the final progress call, does not
  // spoil a complete download. The sink's flags are asked before curl's code because a refused
  // block and a failed write both reach curl as the same write error.
  if (cancelRequested_ && !(finished && code == CURLE_OK)) {
    result.outcome = DownloadOutcome::Cancelled;
    result.error = "cancelled";
  } else if (sink.tooLarge) {
    result.outcome = DownloadOutcome::TooLarge;
    result.error = "the body passed its bound";
  } else if (stalled) {
    result.outcome = DownloadOutcome::TimedOut;
    result.error = "no data arrived in time";
  } else if (!finished) {
    result.error = "the transfer did not finish";
  } else if (sink.writeFailed || !closed) {
    result.outcome = DownloadOutcome::WriteFailed;
    result.error = "cannot write the file";
  } else {
    result.outcome = outcomeOf(code);
    if (code != CURLE_OK)
      result.error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
  }
  cancelRequested_ = false;
  return result;
}

void FileDownload::Cancel() {
  if (running_) cancelRequested_ = true;
}

}  // namespace vm
