#include "startup/ui/browser/WrittenPageHandler.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <algorithm>

#include "startup/browser/BrowserLinks.h"

namespace vm {
namespace {

constexpr int kPagesKeptPerOwner = 8;

}  // namespace

QUrl WrittenPageHandler::Put(const void* owner, const QString& html) {
  const QString number = QString::number(++lastNumber_);
  pages_.push_back({owner, number, EncodeWrittenPage(html)});
  const auto ownerCount = std::count_if(pages_.begin(), pages_.end(),
                                        [owner](const StoredPage& p) { return p.owner == owner; });
  if (ownerCount > kPagesKeptPerOwner) {
    pages_.erase(std::find_if(pages_.begin(), pages_.end(),
                              [owner](const StoredPage& p) { return p.owner == owner; }));
  }
  return QUrl(QLatin1String(kWrittenPageScheme) + ':' + number);
}

void WrittenPageHandler::Forget(const void* owner) {
  pages_.erase(std::remove_if(pages_.begin(), pages_.end(),
                              [owner](const StoredPage& p) { return p.owner == owner; }),
               pages_.end());
}

void WrittenPageHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  if (job->requestMethod() != "GET") {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  const QString number = job->requestUrl().path();
  const auto found = std::find_if(pages_.begin(), pages_.end(),
                                  [&number](const StoredPage& p) { return p.number == number; });
  if (found == pages_.end()) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  auto* body = new QBuffer(job);
  body->setData(found->page.bytes);
  body->open(QIODevice::ReadOnly);
  job->reply(found->page.mimeType, body);
}

WrittenPageHandler& WrittenPages() {
  static WrittenPageHandler* handler = new WrittenPageHandler;
  return *handler;
}

}  // namespace vm
