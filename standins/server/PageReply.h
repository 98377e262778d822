#pragma once
#include <QByteArray>
#include <QString>
#include <string>

namespace vm::standin {

// What a page answers: status, content type and the body bytes. The pages
// speak Big5 (CP950), as the program decodes every reply that way.
struct PageReply {
  int status = 200;
  std::string contentType = "text/plain; charset=big5";
  QByteArray body;

  // Plain text in CP950: the answer words and data of the p_ pages.
  static PageReply Text(const QString& text);
  // An HTML page in CP950, for pages the browser window shows.
  static PageReply Html(const QString& html);
  // Bytes as they stand (pictures, downloads).
  static PageReply Bytes(QByteArray bytes, std::string contentType);
  static PageReply NotFound();
};

}  // namespace vm::standin
