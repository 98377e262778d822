/*
 * Splits a command link into its kind and argument, and builds the two server addresses that carry
 * a work id. Parsing depends on the link alone; the addresses are put together from the server
 * root, client key and account held in App() at the moment of the call.
 */
#include "startup/browser/BrowserCommand.h"

#include "startup/AppState.h"
#include "startup/RecordIds.h"

namespace vm {
namespace {

struct CommandWord {
  const char* text;
  BrowserCommand::Kind kind;
};

constexpr CommandWord kCommands[] = {
    {"cmd:show:", BrowserCommand::Kind::ShowEssay},
    {"cmd:teaw:", BrowserCommand::Kind::TeacherReview},
    {"cmd:work:", BrowserCommand::Kind::Assignment},
};

}  // namespace

BrowserCommand ParseBrowserCommand(const QString& url) {
  for (const CommandWord& word : kCommands) {
    const QString text = QLatin1String(word.text);
    if (url.left(text.size()) != text) continue;
    QString argument = url;
    // "cmd:work:57" leaves "57"; a link with nothing after the command leaves an empty argument.
    argument.remove(text);
    return {word.kind, argument};
  }
  // An unknown link gives Kind::None with an empty argument.
  return {};
}

QString TeacherReviewAddress(const QString& workId) {
  const AppState& app = App();
  return app.env.ServerUrlRoot + "p_get_essay_work_teacher.asp" + "?tid=" + NewRecordId() +
         "&key=" + app.env.ClientKey + "&pno=" + app.account.UserPno + "&workId=" + workId;
}

QString AssignmentPageAddress(const QString& workId) {
  const AppState& app = App();
  return app.env.ServerUrlRoot + "p_vlm_get_essay_work.asp" + "?key=" + app.env.ClientKey +
         "&pno=" + app.account.UserPno + "&workId=" + workId + "&mode=GETHTM" +
         "&cpno=" + app.account.ClassPno;
}

}  // namespace vm
