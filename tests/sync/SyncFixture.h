#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>
#include <ostream>

#include "account/SyncRun.h"
#include "standins/server/LocalServer.h"
#include "startup/Prompts.h"
#include "startup/VersionCheck.h"
#include "tests/support/ScratchFolder.h"

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace vm::test {

inline constexpr char kSyncKey[] = "testkey";
inline constexpr char kPno[] = "20240001";
inline constexpr char kOldPno[] = "20230001";

// Scripted boxes that also keep the detail line each wait box showed, and
// may take a step of the test when one shows (a server stopped mid-run).
class SyncPrompts : public ScriptedPrompts {
 public:
  void ProgressMsgBox(const QString& id, int icon, const QString& buttons,
                      const QString& captionKind) override;

  QStringList details;
  std::function<void(const QString& detail)> onProgress;
};

// One row of an upload form: k, err, s and ht; the date is always 2014/3/2,
// es and ess "0" for a sentence. An essay (err "essay") gives its essayId in
// s (sent as es; s sends finalSet "N") and its workId is "W1". A row with a
// rid sends it as the program's row id.
struct FormRow {
  QString k, err, s, ht, rid = {};
};

// The main bar as a run sees it: where it stands and whether it is enabled.
struct BarRecord {
  double left = 300;
  bool enabled = true;
  int parked = 0;
  std::function<void(bool)> onEnabled;
};

// A learner's database in a scratch folder (also the program folder, for
// debug.log), the local server on a free port of 127.0.0.1 holding the
// learner's account and an older one, scripted wait boxes and a recorded
// main bar, and one synchronisation window of the test's own.
class SyncTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh local server with both accounts; every server root points at it.
  void StartServer();
  // Points every server root at another server.
  void UseServer(const QString& root);

  // Runs SyncProgress(mode) as its callers do (UploadDone cleared first) and
  // checks what every run leaves behind, whatever its path: UploadDone set,
  // the wait box closed, the bar back where it stood and enabled.
  void Run(const QString& mode);

  void AddCorrect(const QString& sentence, const QString& upload,
                  const QString& date = "2014-03-02");
  void AddWrong(const QString& sentence, const QString& code, const QString& upload,
                const QString& date = "2014-03-02");
  void AddEssay(const QString& essayId, const QString& upload, const QString& quiz = "Quiz",
                const QString& date = "2014-03-02");
  // `count` correct sentences "Sentence 1." ... in one transaction; their
  // texts in order.
  QStringList AddCorrectSentences(int count, const QString& upload = "N");

  // Rows of a local table (with that upload flag when given).
  int Rows(const QString& table, const QString& upload = {});
  QStringList Column(const QString& sql);
  void Exec(const QString& sql, const QVariantList& params = {});
  // Column 0 of a query on the local server's data, one text per row.
  QStringList ServerColumn(const QString& sql);
  // Posts the rows to the local server as the program of account `pno`
  // uploads them, in one form; the server's reply.
  std::optional<QString> PostUploadForm(const QString& pno, const std::vector<FormRow>& rows);
  // The version check's seams for an offered update that brings a new
  // database (server 1.9980.1 over 1.9903.201): the upload-only run, and
  // every program start recorded in `started`.
  static VersionCheckSeams NewDatabaseUpdateSeams(QList<QStringList>& started);
  // Requests of a page that reached the local server.
  int Asked(const QString& page) const { return server_->ReceivedCount(page); }

  ScratchFolder scratch_;
  SyncPrompts prompts_;
  BarRecord bar_;
  std::unique_ptr<standin::LocalServer> server_;
  std::unique_ptr<SyncRun> run_;
};

}  // namespace vm::test
