#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "platform/Download.h"

namespace vm {

// The result codes of the update window's download, as its error box shows
// them (the INET_E_ family of the original download service).
inline constexpr quint32 kInetInvalidUrl = 0x800C0002;
inline constexpr quint32 kInetCannotConnect = 0x800C0004;
inline constexpr quint32 kInetResourceNotFound = 0x800C0005;
inline constexpr quint32 kInetObjectNotFound = 0x800C0006;
inline constexpr quint32 kInetDataNotAvailable = 0x800C0007;
inline constexpr quint32 kInetDownloadFailure = 0x800C0008;
inline constexpr quint32 kInetAuthenticationRequired = 0x800C0009;
inline constexpr quint32 kInetConnectionTimeout = 0x800C000B;
inline constexpr quint32 kInetSecurityProblem = 0x800C000E;
inline constexpr quint32 kAborted = 0x80004004;  // the transfer was cancelled

// The English text of a result code ("Cannot Connect", "Unknown." ...).
QString GetBindErrorText(quint32 code);

// The result code that stands for how a download ended.
quint32 BindErrorCode(const DownloadResult& result);

// The update window's download class: one address into one local file,
// with events for start, progress, success, failure and cancel. The transfer
// runs inside StartTheStinkinDownLoad on the calling thread; its events
// arrive during that call, and the window's events keep running between the
// polls of the connection.
class TrovDownload : public QObject {
  Q_OBJECT
 public:
  explicit TrovDownload(DownloadLimits limits = {}, QObject* parent = nullptr);

  // Downloads `File2DownLoad` into `File2Save`. True on success, false on
  // any failure; empty (nothing started) while another transfer runs. An
  // address that is not http or https fails at once, with no event.
  std::optional<bool> StartTheStinkinDownLoad(const QString& File2DownLoad,
                                              const QString& File2Save);
  // The same into a file the caller holds open.
  std::optional<bool> StartTheStinkinDownLoad(const QString& File2DownLoad, int fileFd);
  // Aborts the running transfer: TrovDLCancelled is raised and the binding
  // dropped, so the transfer's end counts as cancelled. Without a transfer
  // the status line "Binding Error Ignored" comes first; TrovDLCancelled is
  // raised in every case.
  void KillTrov();
  // The transfer keeps no cache of its own, so there is never an entry of the
  // address to delete: always 0.
  int DeleteTrovCache(const QString& Filename);

  bool HoldsBinding() const { return bindingHeld_; }

 signals:
  void TrovDLStart();
  void TrovDLDone();
  void TrovDLCrash(quint32 TrovErrNum, const QString& TrovErrDescr, bool Cancelled);
  void TrovDLCancelled();
  void TrovDLProg(qint64 TrovBytesIn, qint64 TrovTotalBytes);
  // A status line the class writes itself.
  void StatusLine(const QString& text);

 private:
  std::optional<bool> run(const std::function<DownloadResult(const DownloadCallbacks&)>& transfer);

  DownloadLimits limits_;
  FileDownload download_;
  bool bindingHeld_ = false;
};

}  // namespace vm
