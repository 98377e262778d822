// Desktop accounts: password check, the settings copy and the usage log.
#include "standins/server/AccountPasswords.h"
#include "standins/server/AnswerWords.h"
#include "standins/server/PageTable.h"
#include "standins/server/Pages.h"

namespace vm::standin {
namespace {

constexpr char kPasswordItem[] = "userPW:";

// The settings text carries the password as its last item `userPW`. The
// server's copy never keeps a password: the item stays, with an empty value.
// As items are not escaped, a password may hold "$" or ":", so everything
// after the item's name goes.
QString withoutPassword(const QString& settings) {
  qsizetype at =
      settings.startsWith(kPasswordItem) ? 0 : settings.indexOf(QString("$") + kPasswordItem);
  if (at < 0) return settings;
  if (at > 0) ++at;
  return settings.left(at + qsizetype(sizeof kPasswordItem) - 1);
}

PageReply authWithPassword(PageContext& context, const FormRequest& request) {
  switch (CheckPagePassword(context, request.Value("pno"), request.Value("pw"))) {
    case PasswordCheck::Ok:
      return PageReply::Text(kOk);
    case PasswordCheck::NotFound:
      return PageReply::Text(kErrNotFound);
    case PasswordCheck::Busy:
      return PageReply::Text(kErrServer);
    case PasswordCheck::WrongPassword:
    case PasswordCheck::NotSet:
      break;
  }
  return PageReply::Text(kErrWrongPassword);
}

// met "r": "OK_" and the stored settings text; met "w": stores `setting`.
PageReply userSettings(PageContext& context, const FormRequest& request) {
  const QString pno = request.Value("pno");
  const QString method = request.Value("met");
  if (request.Value("pdcode") != "vlm" || (method != "r" && method != "w"))
    return PageReply::Text(kErrParam);
  if (!context.Accounts().Exists(pno)) return PageReply::Text(kErrNotFound);
  if (method == "r") return PageReply::Text(kOk + context.Accounts().Settings(pno));
  if (!context.Accounts().StoreSettings(pno, withoutPassword(request.Value("setting"))))
    return PageReply::Text(kErrServer);
  return PageReply::Text(kOk);
}

// The usage log of the word-bank look-ups and web searches.
PageReply updateUserAct(PageContext& context, const FormRequest& request) {
  const QString pno = request.Value("pno");
  const QString act = request.Value("act");
  if (act.isEmpty()) return PageReply::Text(kErrParam);
  if (!context.Accounts().Exists(pno)) return PageReply::Text(kErrNotFound);
  if (!context.Accounts().LogAct(pno, act, context.Now())) return PageReply::Text(kErrServer);
  return PageReply::Text(kOk);
}

}  // namespace

void RegisterAccountPages(PageTable& table) {
  table.AddPost("p_getauthwithpw.asp", authWithPassword);
  table.AddPost("p_getusersettings.asp", userSettings);
  table.AddPost("p_update_useract.asp", updateUserAct);
}

}  // namespace vm::standin
