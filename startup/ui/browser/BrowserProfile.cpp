#include "startup/ui/browser/BrowserProfile.h"

#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

#include "platform/ServerOwner.h"
#include "startup/browser/BrowserLinks.h"
#include "startup/ui/browser/WrittenPageHandler.h"

namespace vm {
namespace {

// Pseudo-URLs are commands, never loaded: every control cancels them before
// loading. The engine only asks the controls about schemes it can load, so
// these schemes get a handler, and it refuses whatever reaches it (an image
// or frame source written as a pseudo-URL).
class RefusingHandler : public QWebEngineUrlSchemeHandler {
 public:
  void requestStarted(QWebEngineUrlRequestJob* job) override {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
  }
};

// A page, frame, picture or script on a loopback port where another user's
// program listens is never asked for: the browser controls talk to the same
// servers as the program's requests.
class ServerOwnerInterceptor : public QWebEngineUrlRequestInterceptor {
 public:
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    if (!CheckServerUrl(info.requestUrl().toString(QUrl::FullyEncoded)).trusted) info.block(true);
  }
};

QWebEngineProfile*& profilePointer() {
  static QWebEngineProfile* profile = nullptr;
  return profile;
}

}  // namespace

QWebEngineProfile* BrowserProfile() {
  QWebEngineProfile*& profile = profilePointer();
  if (!profile) {
    profile = new QWebEngineProfile;  // no storage name: off the record
    profile->installUrlSchemeHandler(kWrittenPageScheme, &WrittenPages());
    static RefusingHandler* refusing = new RefusingHandler;
    profile->installUrlSchemeHandler(kCommandScheme, refusing);
    profile->installUrlSchemeHandler(kRemarkScheme, refusing);
    static ServerOwnerInterceptor* ownerCheck = new ServerOwnerInterceptor;
    profile->setUrlRequestInterceptor(ownerCheck);
  }
  return profile;
}

void ReleaseBrowserProfile() {
  QWebEngineProfile*& profile = profilePointer();
  delete profile;
  profile = nullptr;
}

}  // namespace vm
