#pragma once
#include <QList>
#include <QString>

#include "records/WorkRecord.h"

namespace vm {

// The day table of the daily record: a header row (date, checks, correct
// sentences, mistakes), then row n per day with the check box "chk" n whose
// value is the day in the record-date form. Numbers are whole and grouped
// as the program's locale groups digits, the grouping always shown (1,234).
QString BuildWorkRecPage(const QList<WorkDay>& days);

}  // namespace vm
