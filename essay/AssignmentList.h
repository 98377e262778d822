#pragma once
#include <QList>
#include <QString>

namespace vm {

// One of the teacher's essay assignments, as the assignment list names it.
// The texts are used as they come.
struct Assignment {
  QString workId;
  bool handedIn = false;  // the learner has handed in an essay for it
  QString deadline;       // display text
  QString title;          // display text
  QString changedAt;      // when the teacher last changed the text; empty: never
  bool reviewed = false;  // the teacher has reviewed the handed-in essay
};

// The assignment list of a reply of "p_vlm_get_essay_work.asp" (mode
// "GETLST"). The reply is a list only when it begins "OK"; every "OK_" in it
// is removed, the rest split at "<@>" into records (trimmed; empty ones
// skipped) and each record at "#" into fields: workId, handed-in flag ("Y"),
// deadline, title, and optionally the change time and the review flag ("Y").
// A record with fewer than four fields is skipped: it names no title.
struct AssignmentListReply {
  bool ok = false;  // WorkListOk: the reply began "OK"
  QList<Assignment> assignments;
};
AssignmentListReply ParseAssignmentList(const QString& reply);

// Asks ServerUrlRoot's "p_vlm_get_essay_work.asp" for the learner's list:
// `pno` UserPno, `mode` "GETLST", `cpno` ClassPno (no reachability test
// first). The reply, or "ERR_CONNECT_FAILED" when the request failed.
QString RequestAssignmentList();

// The entry of the chooser's list lstWorks: the workId, "<@>" and the title.
QString WorkListEntry(const Assignment& assignment);

// The title of `workId` in lstWorks: the first entry whose part before
// "<@>", trimmed, equals it gives the part after, trimmed. Nothing found:
// `found` false and an empty text.
QString TitleInWorkList(const QList<QString>& lstWorks, const QString& workId, bool* found);

// The workIds of lstWorks (the part of each entry before "<@>").
QList<QString> WorkIdsInWorkList(const QList<QString>& lstWorks);

}  // namespace vm
