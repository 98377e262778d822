#include "records/SentenceList.h"

#include <QStringList>
#include <memory>

#include "platform/Database.h"
#include "platform/Files.h"
#include "records/RecordMarks.h"
#include "records/SentenceExport.h"
#include "records/SentenceListPage.h"
#include "records/SentenceRecheck.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"

namespace vm {
namespace {

std::unique_ptr<Database> userDb() { return Database::Open(App().env.UserDbConnectString); }

}  // namespace

void SentenceList::ShowDaySentences(const QString& mode, const QString& dates) {
  mode_ = mode;
  dates_ = dates;
  QList<ListedSentence> rows;
  if (std::unique_ptr<Database> db = userDb()) rows = ReadDaySentences(*db, dates);
  rowCount_ = static_cast<int>(rows.size());
  view_.WritePage(BuildSentenceListPage(rows));
}

int SentenceList::GetCheckCounts() { return static_cast<int>(view_.CheckedRows().size()); }

void SentenceList::picButtons_Click(int index) {
  if (rowCount_ == 0) {
    Prompts().MessageBox("13", 1, "OK", "0");
    return;
  }
  const int checked = GetCheckCounts();
  if (checked == 0) {
    Prompts().MessageBox("14", 1, "OK", "0");
    return;
  }
  switch (index) {
    case 0:
      GetRecAndOutput();
      break;
    case 1:
      if (Prompts().MessageBox("15", 2, "OK_CANCEL", "2") == QLatin1String("OK")) {
        CleanupSelectedRecord();
        view_.StartMessageTimer();
      }
      break;
    case 2:
      if (checked > 1) {
        Prompts().MessageBox("16", 0, "OK", "0");
      } else {
        GetRecAndPassEngine();
      }
      break;
    default:
      break;
  }
}

void SentenceList::PageCommand(const QString& url) {
  if (url == QLatin1String(kPassEngineCommand)) picButtons_Click(2);
}

void SentenceList::tmrMessage_Timer() {
  Prompts().MessageBox("17", 0, "OK", "0");
  ShowDaySentences(mode_, dates_);
}

void SentenceList::CleanupSelectedRecord() {
  QStringList sids;
  for (const CheckedRow& row : view_.CheckedRows()) sids << row.value;
  if (std::unique_ptr<Database> db = userDb()) MarkSentencesDeleted(*db, sids);
}

void SentenceList::GetRecAndPassEngine() {
  const QList<CheckedRow> checked = view_.CheckedRows();
  if (checked.isEmpty()) return;
  const int n = checked.first().n;
  const QString sentence = view_.SentenceFields().value(n);
  view_.SetChecked(n, false);
  RecheckSentence(view_.Bar(), sentence);
}

void SentenceList::GetRecAndOutput() {
  const QString answer = view_.AskExportLayout();
  if (answer.isEmpty()) return;
  const ExportLayout layout = ExportLayoutOf(answer);
  // From here on a failure ends the export quietly.
  const QString path = view_.AskExportFile();
  if (path.isEmpty()) return;
  if (FileExists(path) && Prompts().MessageBox("12", 2, "YES_NO", "2") == QLatin1String("NO"))
    return;
  const QHash<int, QString> fields = view_.SentenceFields();
  QStringList sentences;
  for (const CheckedRow& row : view_.CheckedRows()) sentences << fields.value(row.n);
  if (!WriteSentenceExport(path, BuildSentenceExport(sentences, layout))) return;
  Prompts().MessageBox("18", 0, "OK", "0");
}

void SentenceList::Reset() {
  rowCount_ = 0;
  mode_ = QStringLiteral("OKONLY");
  dates_.clear();
}

}  // namespace vm
