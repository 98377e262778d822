#pragma once
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>
#include <deque>

#include "startup/browser/WrittenPage.h"

namespace vm {

// Serves the pages the program writes into its browser controls. A written
// page gets an address of its own, so that a page of any size loads (the
// engine's direct HTML setter stops at 2 MB), declares its own character
// set, and is known as the program's own page when it sends a command link.
class WrittenPageHandler : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

  // Keeps the page for `owner` and answers its address. The last pages of
  // each owner are kept, so that going back in a control's history still
  // finds them.
  QUrl Put(const void* owner, const QString& html);
  // Drops every page of the owner (a control that is being destroyed).
  void Forget(const void* owner);

  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  struct StoredPage {
    const void* owner;
    QString number;
    EncodedPage page;
  };
  std::deque<StoredPage> pages_;
  quint64 lastNumber_ = 0;
};

// The one handler, installed on the browser profile (see BrowserProfile.h).
WrittenPageHandler& WrittenPages();

}  // namespace vm
