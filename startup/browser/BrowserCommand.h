#pragma once
#include <QString>

namespace vm {

// The commands that links of the pages shown in the browser window carry.
struct BrowserCommand {
  enum class Kind {
    None,           // any other "cmd:" text: cancelled, nothing happens
    ShowEssay,      // "cmd:show:" + essayId: the essay window shows that essay's report
    TeacherReview,  // "cmd:teaw:" + workId: the teacher's review page in tab 2
    Assignment,     // "cmd:work:" + workId: the assignment page in tab 1
  };
  Kind kind = Kind::None;
  QString argument;  // the link with every occurrence of the command text removed
};

// Recognises a command by the first nine characters of the link (exact case).
BrowserCommand ParseBrowserCommand(const QString& url);

// The teacher's review of an assignment: ServerUrlRoot + the review page with
// tid (a fresh record id on every call), key, pno and workId, joined as they
// stand.
QString TeacherReviewAddress(const QString& workId);

// The page of an assignment: ServerUrlRoot + the assignment page with key,
// pno, workId, mode=GETHTM and cpno, joined as they stand.
QString AssignmentPageAddress(const QString& workId);

}  // namespace vm
