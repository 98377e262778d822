/*
 * Requests the assignment list from the server, parses the reply into records, and packs a
 * record's id and title into one work-list string. Replies and work-list entries use the same
 * separator, so the look-ups split exactly what WorkListEntry joined. A reply not starting with
 * "OK" leaves the list empty and not ok.
 */
#include "essay/AssignmentList.h"

#include "startup/AppState.h"
#include "startup/ServerRequest.h"

namespace vm {
namespace {

const QString kRecordSeparator = QStringLiteral("<@>");

}  // namespace

AssignmentListReply ParseAssignmentList(const QString& reply) {
  AssignmentListReply list;
  if (!reply.startsWith(QLatin1String("OK"))) return list;
  list.ok = true;
  QString rest = reply;
  rest.remove(QStringLiteral("OK_"));
  for (const QString& part : rest.split(kRecordSeparator)) {
    const QString record = part.trimmed();
    if (record.isEmpty()) continue;
    const QStringList fields = record.split(QLatin1Char('#'));
    // The first four fields are required, so "7#Y#x" is dropped; the fifth and sixth are optional
    // and otherwise keep the Assignment defaults.
    if (fields.size() < 4) continue;
    Assignment assignment;
    assignment.workId = fields[0];
    assignment.handedIn = fields[1] == u"Y";
    assignment.deadline = fields[2];
    assignment.title = fields[3];
    if (fields.size() >= 5) assignment.changedAt = fields[4];
    if (fields.size() >= 6) assignment.reviewed = fields[5] == u"Y";
    list.assignments << assignment;
  }
  return list;
}

QString RequestAssignmentList() {
  const AppState& app = App();
  return ReplyOrConnectFailed(SendServerRequest(
      app.env.ServerUrlRoot + "p_vlm_get_essay_work.asp",
      {{"pno", app.account.UserPno}, {"mode", "GETLST"}, {"cpno", app.account.ClassPno}}));
}

QString WorkListEntry(const Assignment& assignment) {
  return assignment.workId + kRecordSeparator + assignment.title;
}

// The first matching entry wins. found must not be null: it tells an unknown id from a listed one
// without a title, since both return an empty string.
QString TitleInWorkList(const QList<QString>& lstWorks, const QString& workId, bool* found) {
  for (const QString& entry : lstWorks) {
    const qsizetype at = entry.indexOf(kRecordSeparator);
    const QString id = (at < 0 ? entry : entry.left(at)).trimmed();
    if (id != workId) continue;
    *found = true;
    return at < 0 ? QString() : entry.mid(at + kRecordSeparator.size()).trimmed();
  }
  *found = false;
  return {};
}

QList<QString> WorkIdsInWorkList(const QList<QString>& lstWorks) {
  QList<QString> ids;
  for (const QString& entry : lstWorks) ids << entry.section(kRecordSeparator, 0, 0);
  return ids;
}

}  // namespace vm
