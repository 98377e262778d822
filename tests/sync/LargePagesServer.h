#pragma once
#include <QFile>
#include <QString>
#include <algorithm>
#include <atomic>
#include <string>

#include "tests/sync/TestHttpServer.h"

namespace vm::test {

// A server that is online and holds other records than the learner's, so
// that a run goes on to the full download.
inline void AnswerOnlineWithAnotherChecksum(httplib::Server& http) {
  http.Post("/p_getconn.asp", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("ONLINE_2024-05-03 14:05:09", "text/plain");
  });
  http.Post("/p_sync_checksum.asp", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("ERR_CHECKSUM", "text/plain");
  });
}

// Answers every page of "p_sync_client_new.asp" at once with about
// `pageBytes` of records and a greater LASTID: a download of large pages
// that never finishes. The pages are made as they are sent, so the server
// itself holds next to nothing of them.
class LargePagesServer {
 public:
  explicit LargePagesServer(size_t pageBytes) {
    const std::string record = "0#" + std::string(100, 'w') + " sentence.#2014/3/2#0#0#N<@>";
    const size_t records = std::max<size_t>(1, pageBytes / record.size());
    httplib::Server& http = server_.Http();
    http.Post("/p_sync_client_new.asp",
              [this, record, records](const httplib::Request&, httplib::Response& res) {
                const std::string tail = "LASTID:" + std::to_string(++pages_);
                const size_t length = records * record.size() + tail.size();
                res.set_content_provider(
                    length, "text/plain",
                    [record, records, tail](size_t offset, size_t, httplib::DataSink& sink) {
                      const size_t recordsBytes = records * record.size();
                      if (offset >= recordsBytes)
                        return sink.write(tail.data() + (offset - recordsBytes),
                                          tail.size() - (offset - recordsBytes));
                      const size_t at = offset % record.size();
                      return sink.write(record.data() + at, record.size() - at);
                    });
              });
    AnswerOnlineWithAnotherChecksum(http);
    server_.Start();
  }
  QString Root() const { return server_.Root(); }
  int Pages() const { return pages_; }

 private:
  std::atomic<int> pages_{0};
  TestHttpServer server_;
};

// The largest resident size of this process since the last call (kB), read
// from /proc; the call starts the count anew.
inline qint64 PeakResidentKb() {
  QFile status("/proc/self/status");
  qint64 peak = -1;
  if (status.open(QIODevice::ReadOnly))
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("VmHWM:")) peak = line.mid(6).trimmed().split(' ').value(0).toLongLong();
  QFile clear("/proc/self/clear_refs");
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
  return peak;
}

}  // namespace vm::test
