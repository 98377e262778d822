#include "startup/ui/browser/BrowserControl.h"

#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineScript>
#include <algorithm>
#include <memory>

#include "platform/FreeMemory.h"
#include "platform/WaitUntil.h"
#include "startup/ui/browser/BrowserPage.h"
#include "startup/ui/browser/WrittenPageHandler.h"

namespace vm {
namespace {

struct ScriptHold {
  bool held = false;
  int limitMs = BrowserControl::kScriptLimitMs;
};

ScriptHold& scriptHold() {
  static ScriptHold hold;
  return hold;
}

}  // namespace

void BrowserControl::HoldScriptAnswers(bool held, int limitMs) { scriptHold() = {held, limitMs}; }

namespace {

// A navigation the engine has taken is loading right after load(); one that
// is neither loading nor shown by then was dropped.
constexpr int kLandingCheckMs = 500;
// A page that sends the control back where it came from is not loaded for
// ever.
constexpr int kMostLoadsAgain = 3;

}  // namespace

BrowserControl::BrowserControl(QWidget* parent)
    : QWebEngineView(parent), page_(new BrowserPage(this)) {
  setPage(page_);
  connect(page_, &BrowserPage::PseudoUrlClicked, this, &BrowserControl::PseudoUrlClicked);
  // The status line shows the link under the mouse, and leaving a link
  // clears it. The engine also says "no link" as a page settles with no link
  // left before it: that leaves what the line shows (a page's alert) alone.
  connect(page_, &QWebEnginePage::linkHovered, this, [this](const QString& url) {
    if (url.isEmpty() && hoveredLink_.isEmpty()) return;
    hoveredLink_ = url;
    emit StatusTextChanged(url);
  });
  connect(page_, &BrowserPage::ScriptAlert, this, &BrowserControl::StatusTextChanged);
  connect(page_, &QWebEnginePage::loadFinished, this, [this] { ReleaseWhenBlank(); });
  landingCheck_.setSingleShot(true);
  landingCheck_.setInterval(kLandingCheckMs);
  connect(&landingCheck_, &QTimer::timeout, this, [this] { LoadAgainIfDropped(); });
  connect(page_, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) { WatchLanding(url); });
  // A load that ended without the asked page is looked at once the engine
  // has settled.
  connect(page_, &QWebEnginePage::loadFinished, this, [this] {
    if (!landed_) landingCheck_.start();
  });
}

BrowserControl::~BrowserControl() { WrittenPages().Forget(this); }

void BrowserControl::Navigate(const QString& url) {
  Wake();
  Load(QUrl(url));
}

void BrowserControl::Load(const QUrl& url) {
  leftBehind_ = {page_->url()};
  if (!landed_) leftBehind_.append(asked_);
  leftBehind_.removeAll(url);
  asked_ = url;
  landed_ = false;
  loadsAgain_ = 0;
  page_->load(url);
  landingCheck_.start();
}

void BrowserControl::WatchLanding(const QUrl& shown) {
  if (landed_) return;
  // A page other than the one left behind (a redirect, a link the learner
  // followed) ends the watch as well as the asked one does.
  if (shown == asked_ || !leftBehind_.contains(shown)) {
    landed_ = true;
    landingCheck_.stop();
  }
}

void BrowserControl::LoadAgainIfDropped() {
  if (landed_ || page_->lifecycleState() != QWebEnginePage::LifecycleState::Active) return;
  // Still loading: its end is looked at again.
  if (page_->isLoading()) return;
  WatchLanding(page_->url());
  if (landed_) return;
  if (loadsAgain_ == kMostLoadsAgain) {
    landed_ = true;
    return;
  }
  ++loadsAgain_;
  page_->load(asked_);
  landingCheck_.start();
}

void BrowserControl::Post(const QString& url, const QByteArray& body) {
  QWebEngineHttpRequest request(QUrl(url), QWebEngineHttpRequest::Post);
  request.setHeader(QByteArrayLiteral("Content-Type"),
                    QByteArrayLiteral("application/x-www-form-urlencoded"));
  request.setPostData(body);
  Wake();
  // A form is never posted twice: a post is not watched.
  landed_ = true;
  landingCheck_.stop();
  page_->load(request);
}

bool BrowserControl::WritePage(const QString& html, int limitMs) {
  Wake();
  const QUrl address = WrittenPages().Put(this, html);
  // The write is over once the written document has loaded in full, or the
  // page has already moved on from it (a hidden form that submits itself).
  bool shown = false;
  bool movedOn = false;
  const QMetaObject::Connection watch =
      connect(page_, &QWebEnginePage::urlChanged, this, [&](const QUrl& url) {
        if (url == address)
          shown = true;
        else if (shown)
          movedOn = true;
        WakeWaits();
      });
  // The engine's report of a finished load only wakes the wait, which then
  // asks the page itself.
  const QMetaObject::Connection finished =
      connect(page_, &QWebEnginePage::loadFinished, this, [] { WakeWaits(); });
  Load(address);
  const bool loaded = WaitUntil([&] { return movedOn || (shown && HasLoaded(address)); }, limitMs);
  disconnect(watch);
  disconnect(finished);
  return loaded;
}

std::optional<QVariant> BrowserControl::RunScript(const QString& script, quint32 worldId,
                                                  int limitMs) {
  // The answer may come after the limit, when this call has returned: it
  // then goes to the shared record, not to this stack frame.
  struct Answer {
    bool arrived = false;
    QVariant value;
  };
  auto answer = std::make_shared<Answer>();
  Wake();
  const ScriptHold hold = scriptHold();
  if (hold.held) limitMs = std::min(limitMs, hold.limitMs);
  page_->runJavaScript(script, worldId, [answer, held = hold.held](const QVariant& value) {
    if (held) return;
    answer->value = value;
    answer->arrived = true;
    // The wait goes on at once rather than at its next look.
    WakeWaits();
  });
  if (!WaitUntil([&] { return answer->arrived; }, limitMs)) return std::nullopt;
  return answer->value;
}

std::optional<QVariant> BrowserControl::RunScriptAndWait(const QString& script, int limitMs) {
  // The page's own world: callers may call the page's functions.
  return RunScript(script, QWebEngineScript::MainWorld, limitMs);
}

std::optional<QList<PageField>> BrowserControl::readFields(const QString& idPrefix) {
  // The program's own world: the page's scripts cannot change how the
  // fields are read.
  const auto answer =
      RunScript(ReadFieldsScript(idPrefix), QWebEngineScript::ApplicationWorld, kScriptLimitMs);
  if (!answer) return std::nullopt;
  return ParseFieldsAnswer(answer->toString());
}

QList<PageField> BrowserControl::ReadFields(const QString& idPrefix) {
  return readFields(idPrefix).value_or(QList<PageField>());
}

std::optional<QList<PageField>> BrowserControl::ReadCheckedBoxes(const QString& idPrefix) {
  const std::optional<QList<PageField>> fields = readFields(idPrefix);
  if (!fields) return std::nullopt;
  QList<PageField> checked;
  for (const PageField& field : *fields)
    if (field.type == QLatin1String("checkbox") && field.checked) checked.append(field);
  return checked;
}

std::optional<QString> BrowserControl::ReadValue(const QString& id) {
  const auto answer =
      RunScript(ReadValueScript(id), QWebEngineScript::ApplicationWorld, kScriptLimitMs);
  if (!answer) return std::nullopt;
  return ParseValueAnswer(answer->toString());
}

bool BrowserControl::SubmitFirstForm() {
  const auto answer =
      RunScript(QStringLiteral("(function(){var f=document.forms[0];if(!f)return false;"
                               "HTMLFormElement.prototype.submit.call(f);return true;})()"),
                QWebEngineScript::ApplicationWorld, kScriptLimitMs);
  return answer && answer->toBool();
}

QUrl BrowserControl::LocationUrl() const { return page_->url(); }

bool BrowserControl::HasLoaded(const QUrl& url) {
  if (page_->url() != url) return false;
  // Asked in the program's own world, where the page's scripts cannot
  // change the answer.
  const auto answer =
      RunScript(QStringLiteral("document.readyState === 'complete' ? location.href : ''"),
                QWebEngineScript::ApplicationWorld, kScriptLimitMs);
  return answer && QUrl(answer->toString()) == url;
}

void BrowserControl::Release() {
  // Its written pages are no longer wanted, not even by going back.
  WrittenPages().Forget(this);
  releasing_ = true;
  landed_ = true;
  landingCheck_.stop();
  page_->load(QUrl(QStringLiteral("about:blank")));
}

void BrowserControl::ReleaseWhenBlank() {
  if (!releasing_ || page_->url() != QUrl(QStringLiteral("about:blank"))) return;
  releasing_ = false;
  // The history keeps the state of every form field of the pages left
  // behind (a check box and a hidden field per row of a list).
  page_->history()->clear();
  // The engine discards only a page nobody sees; a control shown again in
  // the meantime keeps its empty page.
  if (!page_->isVisible()) {
    page_->setLifecycleState(QWebEnginePage::LifecycleState::Discarded);
    ++releases_;
    // Brought back at once with a fresh, empty renderer: the discarded
    // page's memory is gone, and the next opening of the window does not
    // wait for a renderer to start.
    QTimer::singleShot(0, this, [this] { revive(); });
  }
  ReturnFreedMemory();
}

void BrowserControl::revive() {
  if (page_->lifecycleState() != QWebEnginePage::LifecycleState::Discarded || reviving_) return;
  reviving_ = true;
  auto watch = std::make_shared<QMetaObject::Connection>();
  *watch = connect(page_, &QWebEnginePage::loadFinished, this, [this, watch] {
    reviving_ = false;
    disconnect(*watch);
    WakeWaits();
  });
  page_->setLifecycleState(QWebEnginePage::LifecycleState::Active);
}

void BrowserControl::Wake() {
  releasing_ = false;
  // A page being brought back loads its empty page again; a load started
  // before that has ended could be replaced by it.
  if (reviving_) WaitUntil([this] { return !reviving_; }, kPageLimitMs);
  if (page_->lifecycleState() == QWebEnginePage::LifecycleState::Active) return;
  // Woken, the engine loads the discarded page's empty page again; a load
  // started before that has ended could be replaced by it.
  bool reloaded = false;
  const QMetaObject::Connection watch =
      connect(page_, &QWebEnginePage::loadFinished, this, [&reloaded] {
        reloaded = true;
        WakeWaits();
      });
  page_->setLifecycleState(QWebEnginePage::LifecycleState::Active);
  WaitUntil([&] { return reloaded; }, kPageLimitMs);
  disconnect(watch);
}

}  // namespace vm
