// Campus logins: which server holds a login, and the login itself.
#include <QRegularExpression>

#include "standins/server/AccountPasswords.h"
#include "standins/server/AnswerWords.h"
#include "standins/server/PageTable.h"
#include "standins/server/Pages.h"

namespace vm::standin {
namespace {

// A campus password is set at the first login: 4 to 12 letters and digits,
// the lengths the login window lets through.
bool isAcceptablePassword(const QString& password) {
  static const QRegularExpression pattern("^[A-Za-z0-9]{4,12}$");
  return pattern.match(password).hasMatch();
}

// "OK_", the host of the server that holds the login, and "#".
PageReply serverGet(PageContext& context, const FormRequest& request) {
  const std::optional<QString> host = context.Accounts().CampusHost(request.Value("regId"));
  if (!host) return PageReply::Text(kErrNotFound);
  return PageReply::Text(kOk + (host->isEmpty() ? context.ownHost : *host) + "#");
}

// "OK_" for the right password; "SET_" when the login had no password yet
// and the one given has become its password.
PageReply login(PageContext& context, const FormRequest& request) {
  const QString login = request.Value("login");
  const QString password = request.Value("password");
  if (!context.Accounts().CampusHost(login)) return PageReply::Text(kErrNotFound);
  switch (CheckPagePassword(context, login, password)) {
    case PasswordCheck::Ok:
      return PageReply::Text(kOk);
    case PasswordCheck::NotSet:
      if (!isAcceptablePassword(password)) return PageReply::Text("ERR_PASSWORD_FORMAT");
      if (!SetPagePassword(context, login, password)) return PageReply::Text(kErrServer);
      return PageReply::Text("SET_");
    case PasswordCheck::NotFound:
      return PageReply::Text(kErrNotFound);
    case PasswordCheck::Busy:
      return PageReply::Text(kErrServer);
    case PasswordCheck::WrongPassword:
      break;
  }
  return PageReply::Text(kErrWrongPassword);
}

}  // namespace

void RegisterCampusPages(PageTable& table) {
  table.AddPost("p_server_get.asp", serverGet);
  table.AddPost("p_getlogin.asp", login);
}

}  // namespace vm::standin
