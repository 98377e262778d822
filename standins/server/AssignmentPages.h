#pragma once
#include <QString>

namespace vm {
class Database;
}

namespace vm::standin {

// The teacher's essay assignments that the server keeps: each is given to
// one learner (an account or a campus login) and has a title, a deadline
// (display text), the assignment's text and when the teacher last changed
// it (display text; empty when never).
struct EssayAssignment {
  QString workId;
  QString pno;
  QString title;
  QString deadline;
  QString text;
  QString changedAt;
};

// The assignment the server gives the demo campus login.
inline constexpr char kDemoWorkId[] = "W0001";

// Adds an assignment, or replaces the one with the same workId and learner.
bool AddEssayAssignment(Database& db, const EssayAssignment& assignment);

// The teacher's review of the essay the learner handed in for an
// assignment; false when nothing was handed in.
bool SetEssayReview(Database& db, const QString& pno, const QString& workId, const QString& review);

// The essay handed in for an assignment; empty when none.
QString HandedInEssayId(Database& db, const QString& pno, const QString& workId);

}  // namespace vm::standin
