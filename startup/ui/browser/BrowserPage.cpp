#include "startup/ui/browser/BrowserPage.h"

#include <QWebEngineNewWindowRequest>

#include "startup/browser/BrowserLinks.h"
#include "startup/ui/browser/BrowserProfile.h"

namespace vm {

BrowserPage::BrowserPage(QObject* parent) : QWebEnginePage(BrowserProfile(), parent) {
  // A link that asks for a new window opens in this control: the program
  // keeps each page in the window that shows it.
  connect(this, &QWebEnginePage::newWindowRequested, this,
          [this](QWebEngineNewWindowRequest& request) {
            OpenRequestedWindowHere(request.requestedUrl());
          });
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  const QString text = NavigationText(url);
  if (!IsPseudoUrl(text)) return true;
  bool trusted = false;
  if (type == NavigationTypeTyped)
    trusted = true;  // the program's own Navigate
  else if (isMainFrame && type != NavigationTypeRedirect)
    trusted = IsTrustedCommandOrigin(this->url(), ConfiguredServerRoots());
  HandOn(text, trusted);
  return false;
}

void BrowserPage::HandOn(const QString& url, bool fromTrustedOrigin) {
  QMetaObject::invokeMethod(
      this, [this, url, fromTrustedOrigin] { emit PseudoUrlClicked(url, fromTrustedOrigin); },
      Qt::QueuedConnection);
}

void BrowserPage::OpenRequestedWindowHere(const QUrl& url) {
  const QString text = NavigationText(url);
  if (IsPseudoUrl(text)) {
    HandOn(text, IsTrustedCommandOrigin(this->url(), ConfiguredServerRoots()));
    return;
  }
  // Loaded on the program's behalf, so only web addresses: a page must not
  // reach local files this way.
  if (IsWebAddress(url)) load(url);
}

}  // namespace vm
