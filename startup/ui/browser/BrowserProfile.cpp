#include "startup/ui/browser/BrowserProfile.h"

#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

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
  }
  return profile;
}

void ReleaseBrowserProfile() {
  QWebEngineProfile*& profile = profilePointer();
  delete profile;
  profile = nullptr;
}

}  // namespace vm
