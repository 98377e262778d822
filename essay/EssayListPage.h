#pragma once
#include <QList>
#include <QString>

#include "essay/EssayTopicRecords.h"

namespace vm {

// The page of the essay list (rows in, HTML out): one line per essay, newest
// first, with its title (link "cmd:show:" + essayId), day, number of wrong
// sentences and state. Row n (from 1) carries a check box named and with the
// id "chk" + n whose value is the essayId, and a hidden field "rec" + n with
// the corrected essay text, its line breaks written so that the value read
// back keeps them as CR LF (the export writes them). With the hand-in column (an assignment's list
// in the campus edition) each line also shows whether the essay was handed in (with the link
// "cmd:res:" + workId to the teacher's review), "---" when it cannot be (interrupted, or another
// essay already handed in), or the link "cmd:snd:" + essayId + "@" + workId that hands it in. Every
// value from a row is written escaped. Pictures lie under `serverRoot` + "_images/".
struct EssayListPageInput {
  QList<EssayListRow> rows;
  bool handInColumn = false;
  bool finalExists = false;  // an essay of this assignment was handed in already
  QString serverRoot;
};
QString BuildEssayListPage(const EssayListPageInput& input);

// The names of row n's elements.
QString EssayListCheckBoxId(int n);
QString EssayListTextId(int n);

}  // namespace vm
