/*
 * Turns requests from the windows into form posts, addressed from the roots in App().env at the
 * moment of the call, and mostly hands back the reply, a success flag or a failure word. The roots
 * are shared state: once CloudLogin has set ServerUrlRoot, later posts that use it go to that
 * campus server. Several operations run the reachability test first and post nothing unless it
 * succeeds. The settings mirror sends what App().account holds but restores into setup.set.
 */
#include "startup/ServerRequests.h"

#include <QStringList>

#include "platform/HttpClient.h"
#include "startup/AppState.h"
#include "startup/PeerAddress.h"
#include "startup/ServerRequest.h"
#include "startup/SettingsFile.h"
#include "startup/WebEngineLocator.h"

namespace vm {
namespace {

// The keys of the settings mirror, in the order the server copy holds them.
const QStringList& settingsKeys() {
  // userSettingsText pairs these keys with its values by index, so a key added, removed or moved
  // here needs the same change there.
  static const QStringList keys = {"alwaysOnTop",   "autoCleanHistory", "autoKeyinPw",
                                   "eduBackground", "feedbackErrData",  "FontSize",
                                   "Pno",           "transformValue",   "userPW"};
  return keys;
}

// Changes the caller's text and also returns it, so the call can stand inside a field list: "12-34
// 5" becomes "12345".
QString cleanPno(QString& pno) {
  pno.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
  return pno;
}

QString userSettingsText(const QString& cleanedPno) {
  const Account& a = App().account;
  const QStringList values = {
      a.alwaysOnTop,     a.autoCleanHistory, a.autoKeyinPw, a.eduBackground,
      a.feedbackErrData, a.FontSize,         cleanedPno,    QString::number(a.transformValue),
      QString()};
  QStringList items;
  for (qsizetype i = 0; i < settingsKeys().size(); ++i) {
    items << settingsKeys()[i] + ':' + values[i];
  }
  return items.join('$');
}

FormFields userSettingsWrite(QString& pno) {
  // A braced list is evaluated from left to right, so cleanPno has already changed `pno` when
  // userSettingsText reads it.
  return {{"pdcode", App().env.ProductCode},
          {"pno", cleanPno(pno)},
          {"met", "w"},
          {"setting", userSettingsText(pno)}};
}

bool confirmed(const std::optional<QString>& reply) {
  return reply && reply->startsWith(QStringLiteral("OK"));
}

// The steps of a settings send in the background: the reachability test,
// then the settings; each step's request lives until the next one starts.
class BackgroundSettingsSend : public QObject {
 public:
  BackgroundSettingsSend(const QString& pno, std::function<void(bool)> done)
      : pno_(pno), done_(std::move(done)) {
    // The form is built before the test is sent, so a setting changed while the test is under way
    // is not part of this send.
    fields_ = userSettingsWrite(pno_);
    step_ = TestServerOnlineInBackground([this](OnlineTest online) {
      if (online != OnlineTest::Online) return end(false);
      next(PostServerRequestInBackground(
          App().env.ServerUrlRoot + "p_getusersettings.asp", fields_,
          [this](const ServerReply& reply) { end(confirmed(reply.text)); }));
    });
  }

 private:
  // The step that has just answered is let go once its answer has run.
  void next(std::unique_ptr<QObject> step) {
    // This runs inside the old step's own callback; deleting the step at once would destroy the
    // object whose handler is still running, so the event loop does it later.
    if (step_) step_.release()->deleteLater();
    step_ = std::move(step);
  }
  // The owner may let go of this send from `done`.
  void end(bool answeredOk) {
    next(nullptr);
    // The handler moves to a local because `done` may delete this object: no member may be touched
    // after the call.
    const std::function<void(bool)> done = std::move(done_);
    if (done) done(answeredOk);
  }

  QString pno_;
  FormFields fields_;
  std::function<void(bool)> done_;
  // Declared last and so destroyed first: a pending request is abandoned before the fields and the
  // handler its callback uses are gone.
  std::unique_ptr<QObject> step_;
};

}  // namespace

void RestoreUserSettings(const QString& reply) {
  // Skips "OK" and one more character; a shorter reply leaves nothing to write.
  // "OK_FontSize:BIG$userPW:$other:1" writes FontSize=BIG alone: the empty password and the
  // unknown key are passed over.
  const QString rest = reply.mid(3).trimmed();
  if (rest.isEmpty()) return;
  for (const QString& item : rest.split('$')) {
    const QStringList parts = item.split(':');
    if (parts.size() < 2 || !settingsKeys().contains(parts[0])) continue;
    if (parts[0] == "userPW" && parts[1].isEmpty()) continue;
    ReadWriteSetFile(App().env.SetupFilePath, "W", parts[0], parts[1]);
  }
}

QString GetServerByRegId(const QString& regId) {
  return ReplyOrConnectFailed(
      SendServerRequest(App().env.ACServerRoot + "p_server_get.asp", {{"regId", regId}}));
}

QString ServerNameFromRegReply(const QString& reply) {
  if (!reply.startsWith(QStringLiteral("OK"))) return QString();
  // Trimming comes after the "#" is removed, so a blank that stood before it goes too: "OK_campus
  // #" gives "campus" to the host check.
  const QString name = reply.mid(3).remove('#').trimmed();
  return IsWellFormedHost(name) ? name : QString();
}

QString SetEssayWorkFinal(const QString& pno, const QString& essayId, const QString& workId) {
  return ReplyOrConnectFailed(
      SendServerRequest(App().env.ServerUrlRoot + "p_set_essay_work_finalset.asp",
                        {{"pno", pno}, {"essayId", essayId}, {"workId", workId}}));
}

QString CloudLogin(const QString& login, const QString& password, const QString& server,
                   bool* timedOut) {
  bool late = false;
  QString reply = kConnectFailed;
  if (IsWellFormedHost(server)) {
    Environment& env = App().env;
    // The roots change before the test because TestServerOnline takes no address and asks the main
    // server, which must by then be the campus server.
    env.ServerUrlRoot = "http://" + server + "/";
    env.UpdaterUrlRoot = server + "/update";
    const OnlineTest online = TestServerOnline();
    late = online == OnlineTest::TimedOut;
    if (online == OnlineTest::Online) {
      const ServerReply answer = PostServerRequest(env.ServerUrlRoot + "p_getlogin.asp",
                                                   {{"login", login}, {"password", password}});
      // The login's outcome replaces the test's: a server that passed the test and then kept
      // silent still counts as late.
      late = answer.timedOut;
      reply = ReplyOrConnectFailed(answer.text);
    }
  }
  if (timedOut) *timedOut = late;
  return reply;
}

QString TranslateText(const QString& text, TranslationEnd* end) {
  const Deadline deadline(App().env.TranslationWaitMs);
  // Not named again, but it must live until the function returns: it holds the requests below to
  // the same deadline that `ended` checks.
  const RequestBudget translationTime(deadline);
  auto ended = [&](TranslationEnd how, QString translation = QString()) {
    // A request that failed once the time was spent failed for the time.
    if (how == TranslationEnd::NoAnswer && deadline.Passed()) how = TranslationEnd::TimedOut;
    if (end) *end = how;
    return translation;
  };
  const WebEngineSearch search = FindWebEngine();
  if (search == WebEngineSearch::Ended) return ended(TranslationEnd::ProgramEnding);
  if (search != WebEngineSearch::Found || !IsWebEngineOnline(false))
    return ended(TranslationEnd::NoAnswer);
  // The request layer writes each blank of `q` as "%20".
  const std::optional<QString> reply = SendServerRequest(
      App().env.WebEngineRoot + "p_com_translate.asp", {{"ls", "zh-TW"}, {"q", text}});
  if (!reply) return ended(TranslationEnd::NoAnswer);
  // An answer without "OK" stays Refused even when the deadline has passed since; `ended` turns
  // only NoAnswer into TimedOut.
  if (!reply->startsWith(QStringLiteral("OK"))) return ended(TranslationEnd::Refused);
  return ended(TranslationEnd::Translated, QString(*reply).remove(QStringLiteral("OK#")));
}

QString CheckAccountPassword(QString& pno, const QString& pw) {
  // Returning here leaves the caller's `pno` as it was; cleanPno runs only once the server is
  // known to be online.
  if (!IsServerOnline()) return kConnectFailed;
  return ReplyOrConnectFailed(SendServerRequest(App().env.ServerUrlRoot + "p_getauthwithpw.asp",
                                                {{"pno", cleanPno(pno)}, {"pw", pw}}));
}

bool SyncUserSettings(QString& pno, const QString& direction) {
  if (!IsServerOnline()) return false;
  const Environment& env = App().env;
  const FormFields fields =
      direction == "w"
          ? userSettingsWrite(pno)
          : FormFields{{"pdcode", env.ProductCode}, {"pno", cleanPno(pno)}, {"met", "r"}};
  const std::optional<QString> reply =
      SendServerRequest(env.ServerUrlRoot + "p_getusersettings.asp", fields);
  if (!confirmed(reply)) return false;
  // The items reach the file only; App().account, from which "w" sends, keeps its old values until
  // the settings are loaded again.
  if (direction == "r") RestoreUserSettings(*reply);
  return true;
}

std::unique_ptr<QObject> SendUserSettingsInBackground(const QString& pno,
                                                      std::function<void(bool confirmed)> done) {
  return std::make_unique<BackgroundSettingsSend>(pno, std::move(done));
}

QString GetServerVersion(const QString& type) {
  if (!IsServerOnline()) return kConnectFailed;
  return ReplyOrConnectFailed(
      SendServerRequest(App().env.ServerUrlRoot + "p_getversion.asp", {{"type", type}}));
}

QString UpdateUserAct(QString& pno, const QString& act) {
  if (!IsServerOnline()) return kConnectFailed;
  const std::optional<QString> reply = SendServerRequest(
      App().env.ServerUrlRoot + "p_update_useract.asp", {{"pno", cleanPno(pno)}, {"act", act}});
  // Any decoded reply counts as sent, whatever it says; its text is dropped.
  return reply ? QString() : kConnectFailed;
}

QString CheckPublisherNews(const NewsWindow& showNews) {
  const Environment& env = App().env;
  const std::optional<QString> reply = SendOptionalServerRequest(
      env.ServerUrlRoot + "p_publisher_news.asp", {{"softcode", env.ProductCode}});
  if (!reply || !reply->startsWith(QStringLiteral("OK_"))) return QString();
  const QString newsAddress = QString(*reply).remove(QStringLiteral("OK_"));
  if (!IsHttpUrl(newsAddress)) return QString();
  // The key is only read here, so the same page is shown at the next check unless `publisher` has
  // been set to its address meanwhile.
  if (newsAddress != ReadWriteSetFile(env.SetupFilePath, "R", "publisher") && showNews) {
    showNews(newsAddress);
  }
  return *reply;
}

void PostDecodePage(const QString& code, const DecodePagePoster& postInSecondTab) {
  if (!postInSecondTab) return;
  postInSecondTab(App().env.ServerUrlRoot + "p_decode.asp",
                  BuildRequestBody({{"pno", App().account.UserPno}, {"code", code}}));
}

}  // namespace vm
