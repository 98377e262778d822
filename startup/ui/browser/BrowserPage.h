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
  // the program itself navigated there, or when the link came from the main
  // frame, itself showing a page the program wrote or a page of a configured
  // server. A link from a frame inside the page, or from a window a script
  // asked for, is never trusted: the engine does not tell which frame asked.
  void PseudoUrlClicked(const QString& url, bool fromTrustedOrigin);
  // The text of a page's first alert() since it began to load, for the
  // status line.
  void ScriptAlert(const QString& text);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  // A page's script never holds the program with a modal box: alert() is
  // told once per page load through ScriptAlert, confirm() is answered no and
  // prompt() with nothing, at once.
  void javaScriptAlert(const QUrl& securityOrigin, const QString& text) override;
  bool javaScriptConfirm(const QUrl& securityOrigin, const QString& text) override;
  bool javaScriptPrompt(const QUrl& securityOrigin, const QString& text, const QString& defaultValue,
                        QString* result) override;

 private:
  void HandOn(const QString& url, bool fromTrustedOrigin);
  void OpenRequestedWindowHere(const QUrl& url);

  bool alertTold_ = false;  // since the main frame's last navigation
};

}  // namespace vm
