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
  if (!IsPseudoUrl(text)) {
    // Asked before the next page can run a script (the engine's own loading
    // signals may come after its first alert).
    if (isMainFrame) alertTold_ = false;
    return true;
  }
  bool trusted = false;
  if (type == NavigationTypeTyped)
    trusted = true;  // the program's own Navigate
  else if (isMainFrame && type != NavigationTypeRedirect)
    // A frame inside the page may hold a page from anywhere; only the main
    // frame's own address is known here.
    trusted = IsTrustedCommandOrigin(this->url(), ConfiguredServerRoots());
  HandOn(text, trusted);
  return false;
}

void BrowserPage::HandOn(const QString& url, bool fromTrustedOrigin) {
  QMetaObject::invokeMethod(
      this, [this, url, fromTrustedOrigin] { emit PseudoUrlClicked(url, fromTrustedOrigin); },
      Qt::QueuedConnection);
}

void BrowserPage::javaScriptAlert(const QUrl&, const QString& text) {
  if (alertTold_) return;
  alertTold_ = true;
  emit ScriptAlert(text);
}

bool BrowserPage::javaScriptConfirm(const QUrl&, const QString&) { return false; }

bool BrowserPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString* result) {
  if (result) result->clear();
  return true;
}

void BrowserPage::OpenRequestedWindowHere(const QUrl& url) {
  const QString text = NavigationText(url);
  if (IsPseudoUrl(text)) {
    // The engine does not tell which frame asked for the window, and a frame
    // from elsewhere inside a page of a configured server may ask: a command
    // that comes this way is never trusted.
    HandOn(text, false);
    return;
  }
  // Loaded on the program's behalf, so only web addresses: a page must not
  // reach local files this way.
  if (IsWebAddress(url)) load(url);
}

}  // namespace vm
