#pragma once
#include <QList>
#include <QString>

#include "essay/AssignmentList.h"
#include "essay/EssayTopicRecords.h"

namespace vm {

// The two pages of the topic chooser, built from what the server and the
// learner's rows say (rows in, HTML out). Every value that comes from the
// server or a row is written escaped. The pictures lie under `serverRoot`
// followed by "_images/".
//
// Links: "cmd:tab:1" / "cmd:tab:2" (the tab strip), "cmd:wid:" + workId
// (start a practice), "cmd:res:" + workId (the teacher's review), "cmd:col:"
// + workId (choose the essay to hand in), "cmd:show:" + essayId (a
// practice's report) and, from a practice block's delete icon, "cmd:del:"
// followed by the value of every ticked box and a "|".

// An assignment with the learner's practices of it.
struct AssignmentTopic {
  Assignment assignment;
  TopicFigures figures;
  QList<Practice> practices;
};

// An own topic with its practices.
struct OwnTopic {
  OwnTopicRow row;
  TopicFigures figures;
  QList<Practice> practices;
};

// The assignments page: the tab strip, one line per assignment in reply
// order with its status, and the line "※目前無作業..." when no listed
// assignment is open (none listed, a failed list, or all handed in).
QString BuildAssignmentsPage(const QList<AssignmentTopic>& topics, const QString& serverRoot);

// The own-topics page; the tab strip only with `withTabStrip` (campus
// edition).
QString BuildOwnTopicsPage(const QList<OwnTopic>& topics, bool withTabStrip,
                           const QString& serverRoot);

}  // namespace vm
