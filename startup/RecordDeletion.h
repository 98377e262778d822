#pragma once
#include <QString>
#include <QVariantList>

namespace vm {

class Database;

// The learner deletes rows of oksentence, errsentence or essay: a row the
// server has confirmed ('Y') is marked 'D' for the next synchronisation run
// to delete there too; a row it never confirmed ('N') is removed at once and
// never sent, since the server holds no copy of its own to delete (and must
// not take another copy of the same sentence for it). `condition` selects
// the rows (an SQL condition with `params` bound). Part of the caller's
// transaction when there is one.
bool DeleteLearnerRows(Database& db, const QString& table, const QString& condition,
                       const QVariantList& params);

}  // namespace vm
