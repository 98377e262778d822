#include "account/CampusLogin.h"

#include "account/CampusCert.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/ServerRequest.h"
#include "startup/ServerRequests.h"
#include "startup/SettingsFile.h"
#include "startup/TextUtils.h"

namespace vm {
namespace {

// A campus password has 4 to 12 characters.
constexpr int kShortestPassword = 4;
constexpr int kLongestPassword = 12;

// Some campus servers answer under this path; it belongs to the request root
// only and is never shown or stored.
const QString kServerSidePath = QStringLiteral("/serverside");

// Marks the window busy while a look-up or a login runs, so that a second
// one cannot start from a message box's wait.
class BusyScope {
 public:
  explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
  ~BusyScope() { busy_ = false; }

 private:
  bool& busy_;
};

}  // namespace

const QString CampusLogin::kServerNotYetKnown = QStringLiteral(u"* 尚未取得 *");
const QString CampusLogin::kServerLookupFailed = QStringLiteral(u"* 無法正確取得 *");

CampusLogin::CampusLogin(CampusLoginView& view) : view_(view) {}

void CampusLogin::SetDefaultValue() {
  loginChanged_ = false;
  finished_ = false;
  view_.SetLoginText(QString());
  view_.SetPasswordText(QString());
  view_.ShowServer(kServerNotYetKnown, CampusLoginView::ServerLook::Plain);
  ZQTCert_IO("R");
}

void CampusLogin::ZQTCert_IO(const QString& mode) {
  const QString path = CampusCertPath();
  if (mode == QLatin1String("W")) {
    // A file that cannot be written keeps what it held; the login stands.
    WriteCampusCert(path, view_.ServerText(), view_.LoginText(), view_.PasswordText());
    return;
  }
  if (mode != QLatin1String("R")) return;
  const std::optional<CampusCert> cert = ReadCampusCert(path);
  if (!cert) return;
  // Reading arms no look-up: the remembered server is used as it stands. An
  // empty server line leaves the server unknown.
  const QString server = ShownCertServer(cert->server);
  if (!server.isEmpty()) view_.ShowServer(server, CampusLoginView::ServerLook::Plain);
  view_.SetLoginText(cert->login);
  if (ReadWriteSetFile(App().env.SetupFilePath, "R", "autoKeyinPw") == QLatin1String("1"))
    view_.SetPasswordText(OpenCertPassword(cert->storedPassword));
}

void CampusLogin::txtLogin_LostFocus() {
  if (busy_ || finished_ || !loginChanged_) return;
  BusyScope busy(busy_);
  runServerLookup();
}

void CampusLogin::picButtons_Click(int index) {
  if (busy_ || finished_) return;
  if (index == 1) {
    exitLogin();
    return;
  }
  if (index != 0) return;
  BusyScope busy(busy_);
  // The login box may still hold the focus with a login typed since the last
  // look-up: look it up first, as leaving the box would.
  if (loginChanged_ && !runServerLookup()) return;
  login();
}

void CampusLogin::Unloaded() {
  loginChanged_ = false;
  if (!finished_) {
    finished_ = true;
    App().account.CloudLoginOk = false;
  }
  App().wait.CloudLoginDone = true;
}

bool CampusLogin::runServerLookup() {
  const double left = view_.Park();
  loginChanged_ = false;
  Prompts().ProgressMsgBox("10001", 0, QString(), "0");
  QString reply;
  {
    // A server that holds the look-up never keeps the learner waiting long.
    const RequestBudget wait(App().env.CampusWaitBudgetMs);
    reply = GetServerByRegId(TrimBlanks(view_.LoginText()));
  }
  Prompts().closeForm();

  // Only a well-formed host is taken from the reply; anything else counts
  // as a reply that names no server.
  const QString server = ServerNameFromRegReply(reply);
  if (!server.isEmpty()) {
    view_.ShowServer(server, CampusLoginView::ServerLook::Found);
    view_.Unpark(left);
    return true;
  }
  if (reply.startsWith(QLatin1String("ERR")) && reply != kConnectFailed)
    showMessage("29851", "0");
  else
    showMessage("2984", "1");
  if (finished_) return false;
  view_.Unpark(left);
  view_.ShowServer(kServerLookupFailed, CampusLoginView::ServerLook::Failed);
  view_.FocusLogin();
  return false;
}

void CampusLogin::login() {
  view_.Park();
  const QString login = TrimBlanks(view_.LoginText());
  const QString password = TrimBlanks(view_.PasswordText());
  const QString server = TrimBlanks(view_.ServerText());
  if (login.isEmpty()) return refuse("26", "0");
  if (password.size() < kShortestPassword || password.size() > kLongestPassword)
    return refuse("27", "0");
  if (server.isEmpty() || server.startsWith(QChar('*'))) return refuse("29851", "0");

  view_.SetFormEnabled(false);
  QString reply;
  {
    // The window is parked while the server is asked: a slow answer shows
    // the wait box instead of nothing, one box for the whole login.
    const SlowRequestNotice notice(QStringLiteral("10001"), SlowRequestNotice::Span::WholeWait);
    // Nor the login, its second try included.
    const RequestBudget wait(App().env.CampusWaitBudgetMs);
    bool timedOut = false;
    reply = CloudLogin(login, password, server, &timedOut);
    // A server that failed the request may answer under the other path; one
    // that did not answer in time is not asked a second time.
    if (reply == kConnectFailed && !timedOut)
      reply = CloudLogin(login, password, server + kServerSidePath);
  }
  view_.SetFormEnabled(true);

  if (reply.startsWith(QLatin1String("ERR"))) {
    if (reply == kConnectFailed) return refuse("2984", "1");
    if (reply == QLatin1String("ERR_NOTFOUND")) return refuse("31", "0");
    if (reply == QLatin1String("ERR_WRONG_PASSWORD")) return refuse("32", "0");
    return comeBack();
  }
  if (reply.startsWith(QLatin1String("SET"))) {
    // First use: the password just typed has become the account's password.
    showMessage("2977", "0");
    if (finished_) return;
  } else if (!reply.startsWith(QLatin1String("OK"))) {
    return comeBack();
  }
  succeed(login);
}

void CampusLogin::succeed(const QString& login) {
  App().account.UserPno = login;
  ZQTCert_IO("W");
  finished_ = true;
  App().account.CloudLoginOk = true;
  App().wait.CloudLoginDone = true;
  view_.UnloadForm();
}

void CampusLogin::exitLogin() {
  if (finished_) return;
  finished_ = true;
  App().account.CloudLoginOk = false;
  App().wait.CloudLoginDone = true;
  view_.UnloadForm();
}

void CampusLogin::refuse(const QString& messageId, const QString& captionKind) {
  showMessage(messageId, captionKind);
  comeBack();
}

void CampusLogin::comeBack() {
  if (finished_) return;
  view_.CenterForm();
}

void CampusLogin::showMessage(const QString& id, const QString& captionKind) {
  Prompts().MessageBox(id, 1, QStringLiteral("OK"), captionKind);
}

}  // namespace vm
