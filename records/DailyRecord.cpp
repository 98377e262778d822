#include "records/DailyRecord.h"

#include <QStringList>
#include <memory>

#include "platform/Database.h"
#include "platform/WaitUntil.h"
#include "records/RecordDates.h"
#include "records/RecordMarks.h"
#include "records/RecordsBar.h"
#include "records/WorkRecPage.h"
#include "records/WorkRecord.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"

namespace vm {
namespace {

std::unique_ptr<Database> userDb() { return Database::Open(App().env.UserDbConnectString); }

}  // namespace

void DailyRecord::RebuildWorkRec() {
  view_.Bar().Park();
  LetEventsRun();
  Prompts().ProgressMsgBox("3003", 0, "", "0");
  LetEventsRun();
  if (std::unique_ptr<Database> db = userDb())
    vm::RebuildWorkRec(*db, [this] { view_.PauseWhileRebuilding(); });
  Prompts().closeForm();
  LetEventsRun();
  view_.Bar().Unpark();
  LetEventsRun();
}

void DailyRecord::ShowWorkRec() {
  QList<WorkDay> days;
  if (std::unique_ptr<Database> db = userDb()) days = ReadWorkDays(*db);
  dayCount_ = static_cast<int>(days.size());
  view_.WritePage(BuildWorkRecPage(days));
}

void DailyRecord::ShowSentenceForm() {
  QStringList days;
  for (const CheckedRow& row : view_.CheckedRows()) days << row.value;
  view_.OpenSentenceList(days.join(QLatin1Char('#')).trimmed());
}

QList<QDate> DailyRecord::CheckedDays() {
  QStringList values;
  for (const CheckedRow& row : view_.CheckedRows()) values << row.value;
  return ParseDayList(values.join(QLatin1Char('#')));
}

void DailyRecord::CleanupDiaryRecord() {
  const QList<QDate> days = CheckedDays();
  if (std::unique_ptr<Database> db = userDb()) MarkDaysDeleted(*db, days);
}

int DailyRecord::GetCheckCounts() { return static_cast<int>(view_.CheckedRows().size()); }

void DailyRecord::picButtons_Click(int index) {
  if (GetCheckCounts() == 0) {
    Prompts().MessageBox("19", 1, "OK", "0");
    return;
  }
  if (index == 0) {
    ShowSentenceForm();
  } else if (index == 1) {
    qint64 records = 0;
    if (std::unique_ptr<Database> db = userDb()) records = CountDaysRecords(*db, CheckedDays());
    App().wait.MessageDetailText = DeleteCountDetail(records);
    if (Prompts().MessageBox("21", 2, "OK_CANCEL", "2") != QLatin1String("OK")) return;
    CleanupDiaryRecord();
    view_.StartMessageTimer();
  }
}

void DailyRecord::tmrMessage_Timer() {
  Prompts().MessageBox("17", 0, "OK", "0");
  RebuildWorkRec();
  ShowWorkRec();
}

}  // namespace vm
