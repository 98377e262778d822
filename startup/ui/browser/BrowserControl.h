#pragma once
#include <QList>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWebEngineView>
#include <optional>

#include "startup/browser/PageScripts.h"

namespace vm {

class BrowserPage;

// The program's browser control, used by every window that shows pages:
// server pages by address, and pages the program writes itself (result
// pages, lists, pop-ups). Links to pseudo-URLs ("cmd:", "rem:") are
// cancelled and handed to the owner through PseudoUrlClicked.
class BrowserControl : public QWebEngineView {
  Q_OBJECT
 public:
  // How long a written page or a script answer is waited for.
  static constexpr int kPageLimitMs = 20000;
  static constexpr int kScriptLimitMs = 10000;

  explicit BrowserControl(QWidget* parent = nullptr);
  ~BrowserControl() override;

  // Loads an address ("about:blank", a server page). Returns at once.
  void Navigate(const QString& url);
  // Posts an encoded form (application/x-www-form-urlencoded) to an address
  // and shows the answer, as a submitted form would. Returns at once.
  void Post(const QString& url, const QByteArray& body);

  // Shows a page written by the program and returns once it has loaded
  // (false when it did not within the limit; a negative limit waits as long
  // as it takes). A page that declares the Big5
  // character set, as the page frame does, shows and posts its forms in Big5.
  bool WritePage(const QString& html, int limitMs = kPageLimitMs);

  // Runs a script in the page and waits for its answer; nothing when no
  // answer came within the limit (no page, or the page is being replaced).
  std::optional<QVariant> RunScriptAndWait(const QString& script, int limitMs = kScriptLimitMs);

  // Every input element whose id begins with the prefix, in page order.
  QList<PageField> ReadFields(const QString& idPrefix);
  // The ticked check boxes whose id begins with the prefix, in page order;
  // nothing when the page did not answer within the limit.
  std::optional<QList<PageField>> ReadCheckedBoxes(const QString& idPrefix);
  // The value of the element with that id (the value of a form element, the
  // text of any other); nothing when the page holds no such element.
  std::optional<QString> ReadValue(const QString& id);

  // Submits the first form of the page (the hidden-form pages that post to
  // the server); the server's answer then shows in this control.
  bool SubmitFirstForm();

  // The address shown now.
  QUrl LocationUrl() const;

  // Whether the document at that address is the one shown and has loaded
  // in full, as the page itself tells: only then is it there to be read or
  // clicked. The engine's own loading reports merge when a load starts while
  // another one runs, so they cannot tell which page has loaded.
  bool HasLoaded(const QUrl& url);
  bool HasLoaded(const QString& url) { return HasLoaded(QUrl(url)); }

  // Lets go of the page shown and of what the browser engine holds for it:
  // an empty page first, then, while the control is hidden, the page is
  // discarded, which ends its renderer process when no other page shares it,
  // and the program's freed memory goes back to the system; then the empty
  // page is brought back with a fresh renderer, ready for the next opening. A window that
  // showed a very large page calls it when it unloads. The next Navigate,
  // Post or WritePage brings the control back.
  void Release();
  // How many times a Release() has discarded the page (tests).
  int Releases() const { return releases_; }

  // Tests: every page's script answers are held back, as a page too busy to
  // answer holds them, and no wait for one lasts longer than `limitMs`;
  // false lets them through again.
  static void HoldScriptAnswers(bool held, int limitMs = kScriptLimitMs);

 signals:
  // A pseudo-URL link, as the page wrote it. See BrowserPage.
  void PseudoUrlClicked(const QString& url, bool fromTrustedOrigin);
  // The status text: the address of the link under the mouse, or empty, or
  // the text of the page's first alert() since it began to load.
  void StatusTextChanged(const QString& text);

 private:
  std::optional<QVariant> RunScript(const QString& script, quint32 worldId, int limitMs);
  std::optional<QList<PageField>> readFields(const QString& idPrefix);
  // Loads an address and sees that it lands: the engine silently drops a
  // navigation started while the page before it is still committing.
  void Load(const QUrl& url);
  void WatchLanding(const QUrl& shown);
  void LoadAgainIfDropped();
  // A released page comes back before anything is loaded or run in it.
  void Wake();
  void ReleaseWhenBlank();
  // Brings a discarded page back as an empty page, ahead of its next use.
  void revive();

  BrowserPage* page_;
  // Release() waits for its empty page before it discards.
  bool releasing_ = false;
  // A discarded page is being brought back; its empty page has not loaded.
  bool reviving_ = false;
  int releases_ = 0;
  // The address Load() was last asked for, whether it has landed, and the
  // addresses a dropped navigation leaves the control on.
  QString hoveredLink_;  // the link under the mouse, as the status line shows it
  QUrl asked_;
  bool landed_ = true;
  QList<QUrl> leftBehind_;
  int loadsAgain_ = 0;
  QTimer landingCheck_;
};

}  // namespace vm
