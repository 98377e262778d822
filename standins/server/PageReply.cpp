#include "standins/server/PageReply.h"

#include "platform/Cp950.h"

namespace vm::standin {

PageReply PageReply::Text(const QString& text) {
  PageReply reply;
  reply.body = ToCp950(text);
  return reply;
}

PageReply PageReply::Html(const QString& html) {
  PageReply reply;
  reply.contentType = "text/html; charset=big5";
  reply.body = ToCp950(html);
  return reply;
}

PageReply PageReply::Bytes(QByteArray bytes, std::string contentType) {
  PageReply reply;
  reply.contentType = std::move(contentType);
  reply.body = std::move(bytes);
  return reply;
}

PageReply PageReply::NotFound() {
  PageReply reply;
  reply.status = 404;
  reply.body = "Not Found";
  return reply;
}

}  // namespace vm::standin
