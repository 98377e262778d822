#pragma once
#include <QWebEnginePage>

namespace vm {

// The page of a browser control. Links to pseudo-URLs ("cmd:", "rem:") are
// never loaded: the navigation is cancelled and the link is handed on from
// a queued call, after the engine's navigation hook has returned, so that a
// command may open windows, write pages or wait.
class BrowserPage : public QWebEnginePage {
  Q_OBJECT
 public:
  explicit BrowserPage(QObject* parent = nullptr);

 signals:
  // `url` is the link as the page wrote it. `fromTrustedOrigin` is true when
  // the program itself navigated there, or when the main frame that sent the
  // link shows a page the program wrote or a page of a configured server.
  void PseudoUrlClicked(const QString& url, bool fromTrustedOrigin);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

 private:
  void HandOn(const QString& url, bool fromTrustedOrigin);
  void OpenRequestedWindowHere(const QUrl& url);
};

}  // namespace vm
