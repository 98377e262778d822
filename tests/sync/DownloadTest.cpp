#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <thread>
#include <tuple>

#include "account/DownloadLog.h"
#include "account/DownloadPage.h"
#include "account/SyncTables.h"
#include "platform/Cp950.h"
#include "platform/Database.h"
#include "startup/AppState.h"
#include "startup/SettingsFile.h"
#include "tests/requests/FakeServer.h"
#include "tests/support/Sanitizer.h"
#include "tests/sync/LargePagesServer.h"
#include "tests/sync/SyncFixture.h"
#include "tests/sync/TestHttpServer.h"

namespace vm::test {
namespace {

const QByteArray kOnlineReply = "ONLINE_2024-05-03 14:05:09";

class DownloadTest : public SyncTest {
 protected:
  // A scripted server whose checksum always differs.
  void Script(FakeServer& fake, const QList<QByteArray>& pages, int status = 200) {
    fake.Answer("p_getconn.asp", kOnlineReply);
    fake.Answer("p_sync_checksum.asp", "ERR_CHECKSUM");
    fake.Answer("p_update_err_rec.asp", "OK_1");
    fake.Answer("p_sync_client_new.asp", pages, status);
    UseServer(fake.Root());
  }

  QStringList AllRows() {
    return Column("SELECT sentence || ':' || upload FROM oksentence") +
           Column("SELECT sentence || ':' || upload FROM errsentence") +
           Column("SELECT essayId || ':' || upload FROM essay");
  }

  // The last line of debug.log.
  QString LastLogLine() {
    const QStringList lines =
        FromCp950(ReadFile(DownloadLogPath())).split("\r\n", Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last();
  }

  // The (tp, lastid) of each download request the local server received.
  QStringList PagesAsked() {
    QStringList pages;
    for (const standin::FormRequest& request : server_->Received())
      if (request.page == "p_sync_client_new.asp")
        pages << request.Value("tp") + ":" + request.Value("lastid");
    return pages;
  }
};

TEST(DownloadPageTest, ReadsRecordsUpToTheItemThatEndsThePage) {
  struct Case {
    QString reply;
    QStringList sentences;  // field 1 of each record
    DownloadPage::End end;
    QString lastId;
  };
  using End = DownloadPage::End;
  const QString row = "#2014/3/2#0#0#N";
  const Case cases[] = {
      {"0#a" + row + "<@>1#b" + row + "<@>LASTID: 52 ", {"a", "b"}, End::NextPage, "52"},
      {"0#a" + row + "<@>FINISH", {"a"}, End::Finished, ""},
      // Separators inside the sentence, whatever follows them.
      {"0#a # b#" + row + "<@>FINISH", {"a # b#"}, End::Finished, ""},
      {"0#say <@>FINISH now" + row + "<@>0#<@>" + row + "<@>LASTID:3",
       {"say <@>FINISH now", "<@>"},
       End::NextPage,
       "3"},
      {"FINISHED<@>never read", {}, End::Finished, ""},
      {"0#a" + row + "<@><@>FINISH", {"a"}, End::Incomplete, ""},
      {"0#a" + row, {"a"}, End::Incomplete, ""},
      {"", {}, End::Incomplete, ""},
      // Records that cannot be read, however the items are taken together.
      {"0#a" + row + "<@>x#too short<@>FINISH", {"a"}, End::Unreadable, ""},
      {"9#Bad date.#someday#0#0#N<@>FINISH", {}, End::Unreadable, ""},
      {"ERR_NOTFOUND", {}, End::Unreadable, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.toStdString());
    const DownloadPage page = ReadDownloadPage(c.reply, CorrectSentenceTable().layout);
    QStringList sentences;
    for (const QStringList& fields : page.records) {
      EXPECT_EQ(fields.size(), 6);
      sentences << fields.value(1);
    }
    EXPECT_EQ(sentences, c.sentences);
    EXPECT_EQ(page.end, c.end);
    EXPECT_EQ(page.lastId, c.lastId);
  }
}

TEST(DownloadPageTest, AnEssaysTopicMayHoldTheFieldSeparator) {
  const DownloadPage page = ReadDownloadPage(
      "2014/3/2||E1||W1||N||A || B ||||I go.||I went.<@>FINISH", EssayTable().layout);
  ASSERT_EQ(page.records.size(), 1);
  EXPECT_EQ(page.records[0],
            QStringList({"2014/3/2", "E1", "W1", "N", "A || B ||", "I go.", "I went."}));
}

TEST_F(DownloadTest, FullRunReplacesTheTablesWithTheAccountsCopyPageByPage) {
  // More than two pages of the local server.
  const QStringList sentences = AddCorrectSentences(2400);
  AddWrong("I has *a* pen.", "E001", "N");
  AddEssay("E1", "N");
  AddEssay("E2", "N");
  Run("UPLOAD");
  // Another computer of the same account, holding one row of its own.
  for (const QString table : {"oksentence", "errsentence", "essay"}) Exec("DELETE FROM " + table);
  AddCorrect("Only here.", "Y");
  server_->ClearReceived();

  Run("NOMSG");

  EXPECT_EQ(Column("SELECT sentence FROM oksentence ORDER BY sid"), sentences);
  EXPECT_EQ(Column("SELECT COUNT(DISTINCT sid) || okFlag || upload || sDate FROM oksentence "
                   "GROUP BY okFlag, upload, sDate"),
            QStringList{"2400NY2014-03-02"});
  EXPECT_EQ(Column("SELECT errcode || '|' || sentence || '|' || upload || '|' || (length(id) > 0) "
                   "FROM errsentence"),
            QStringList{"E001|I has *a* pen.|Y|1"});
  EXPECT_EQ(AllRows().mid(2401), QStringList({"E1:Y", "E2:Y"}));
  const QStringList pages = PagesAsked();
  ASSERT_EQ(pages.size(), 5);
  EXPECT_EQ(pages[0], "ok:");
  EXPECT_NE(pages[1], pages[2]);
  EXPECT_TRUE(pages[1].size() > 3 && pages[2].size() > 3);
  EXPECT_EQ(pages.mid(3), QStringList({"err:", "essay:"}));

  // debug.log keeps the last reply only, the essay table's, and where the
  // database as it was before is kept.
  const QString rule = "'" + QString(41, QChar('='));
  const QString reply =
      "2014/3/2||E1||W1||N||Quiz||I go home.||I went home.<@>"
      "2014/3/2||E2||W1||N||Quiz||I go home.||I went home.<@>FINISH";
  EXPECT_EQ(ReadFile(DownloadLogPath()),
            ToCp950(QStringList({rule, QString::fromUtf8("' 呼叫下載 essay 程序"), rule, reply,
                                 rule, LastLogLine()})
                        .join("\r\n") +
                    "\r\n"));
  EXPECT_TRUE(LastLogLine().startsWith(QStringLiteral("' 下載前的資料庫已保留為 ")));

  // The copy is now the account's: the next run only compares.
  prompts_ = SyncPrompts();
  server_->ClearReceived();
  Run("NOMSG");
  // Only a comparison: the quiet run showed no box.
  EXPECT_TRUE(prompts_.progress.isEmpty());
  EXPECT_EQ(Asked("p_sync_client_new.asp") + Asked("p_update_err_rec.asp"), 0);
}

// debug.log holds the learner's sentences: it is written in their data folder,
// readable by them alone, and never through what stands at its name (a link
// or a file linked elsewhere too), whose target stays as it was.
TEST_F(DownloadTest, DebugLogIsPrivateInTheDataFolderAndNeverWrittenThroughALink) {
  QTemporaryDir elsewhere;
  const QString target = elsewhere.filePath("notes.txt");
  const QString log = scratch_.file("velmora/debug.log");
  struct Case {
    const char* what;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"a link to another file", [&] { ASSERT_TRUE(QFile::link(target, log)); }},
      {"another name of another file",
       [&] {
         ASSERT_EQ(
             ::link(QFile::encodeName(target).constData(), QFile::encodeName(log).constData()), 0);
       }},
      {"an old log readable by all",
       [&] {
         WriteFile(log, "old reply");
         ::chmod(QFile::encodeName(log).constData(), 0644);
       }},
  };
  EXPECT_EQ(DownloadLogPath(), App().env.BaseFolder + "/velmora/debug.log");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(log);
    WriteFile(target, "my notes");
    ::chmod(QFile::encodeName(target).constData(), 0644);
    c.plant();

    WriteDownloadLog("essay", "My secret diary sentence.");
    AppendDownloadLogLine("the download gave up");
    EXPECT_EQ(ReadFile(target), "my notes");
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(log).constData(), &st), 0);
    EXPECT_EQ(st.st_mode, S_IFREG | 0600);
    EXPECT_EQ(st.st_nlink, 1u);
    EXPECT_TRUE(FromCp950(ReadFile(log)).contains("My secret diary sentence."));
    EXPECT_EQ(LastLogLine(), "' the download gave up");
  }
}

TEST_F(DownloadTest, SeparatorsInSentencesAndTopicsComeBackUnchanged) {
  const QStringList correct{"Use # here.", "a <@> b", "<@>FINISH now",
                            "ends with #", "x||y",    "Near the end <@> 2014/3/2#0#0#N"};
  for (const QString& sentence : correct) AddCorrect(sentence, "N");
  AddWrong("I has *a* # pen <@> here.", "E001", "N");
  const QStringList topics{"A || B", "|| starts", "ends ||", "# and ||"};
  for (int i = 0; i < topics.size(); ++i) AddEssay(QString("E%1").arg(i), "N", topics[i]);
  const QStringList written =
      Column("SELECT sentence FROM oksentence") + Column("SELECT sentence FROM errsentence") +
      Column("SELECT essayId || '|' || quiz || '|' || orgEssay || '|' || newEssay FROM essay");
  Run("UPLOAD");
  // Another computer of the same account.
  for (const QString table : {"oksentence", "errsentence", "essay"}) Exec("DELETE FROM " + table);
  AddCorrect("Only here.", "Y");

  Run("NOMSG");

  EXPECT_EQ(Column("SELECT sentence FROM oksentence") + Column("SELECT sentence FROM errsentence") +
                Column("SELECT essayId || '|' || quiz || '|' || orgEssay || '|' || newEssay "
                       "FROM essay"),
            written);
  // The copies are the same: the next run only compares.
  prompts_ = SyncPrompts();
  Run("NOMSG");
  // Only a comparison: the quiet run showed no box.
  EXPECT_TRUE(prompts_.progress.isEmpty());
}

// The server answers in Big5: a text with characters Big5 cannot hold comes
// back with "?" in their place. The computer that holds the text keeps it
// through the download (same table, day and code), so its checksum matches
// and the next start only compares; a text that only looks alike is taken
// as the server sends it.
TEST_F(DownloadTest, TextsBig5CannotHoldKeepTheirCharactersOnTheComputerThatHasThem) {
  const QString cafe = QString::fromUtf8("I visited a café.");
  const QString wrong = QString::fromUtf8("The café *are* nice.");
  AddWrong(wrong, "E001", "N");
  AddCorrect(cafe, "N");
  Exec(
      "INSERT INTO essay (essayId, workId, quiz, orgEssay, newEssay, upload, finalSet, sDate) "
      "VALUES ('E1', 'W1', ?, ?, ?, 'N', 'N', '2014-03-02')",
      {QString::fromUtf8("My café"), QString::fromUtf8("I go to the café."),
       QString::fromUtf8("I went to the café.")});
  // A record of the account that only looks alike: another code.
  ASSERT_TRUE(PostUploadForm(kPno, {{"N", "E002", "The caf? *are* nice.", "1"}}));

  Run("NOMSG");

  EXPECT_EQ(Column("SELECT sentence FROM oksentence"), QStringList{cafe});
  EXPECT_EQ(Column("SELECT sentence || '|' || errcode FROM errsentence ORDER BY errcode"),
            QStringList({wrong + "|E001", "The caf? *are* nice.|E002"}));
  EXPECT_EQ(Column("SELECT quiz || '|' || orgEssay || '|' || newEssay FROM essay"),
            QStringList{QString::fromUtf8("My café|I go to the café.|I went to the café.")});
  prompts_ = SyncPrompts();
  Run("NOMSG");
  // Only a comparison: the quiet run showed no box.
  EXPECT_TRUE(prompts_.progress.isEmpty());
}

// An essay's two texts cannot hold the field separator "||" in a download:
// the server keeps their bars apart, also from the separator at their ends,
// and the computer that holds the texts takes them back whole, also beside
// characters Big5 cannot hold.
TEST_F(DownloadTest, EssayTextsHoldingTheFieldSeparatorComeBackWhole) {
  const QString first = QString::fromUtf8("Me || you, café ||| us.");
  const QString corrected = "a||b";
  Exec(
      "INSERT INTO essay (essayId, workId, quiz, orgEssay, newEssay, upload, finalSet, sDate) "
      "VALUES ('E1', 'W1', 'Q || R', ?, ?, 'N', 'N', '2014-03-02')",
      {first, corrected});
  AddEssay("E2", "N", "Plain");
  Exec("UPDATE essay SET orgEssay = 'Spaced | | bars' WHERE essayId = 'E2'");
  // Bars at a text's ends, beside the separator; the other text's "é" is
  // one Big5 cannot hold.
  const QString cafe = QString::fromUtf8("café");
  for (const auto& [id, org, corrected] :
       {std::tuple{"E3", QString("a||b|"), cafe}, std::tuple{"E4", QString("|a"), "|" + cafe + "|"},
        std::tuple{"E5", QString("||"), QString("|")}}) {
    AddEssay(id, "N", "Ends");
    Exec("UPDATE essay SET orgEssay = ?, newEssay = ? WHERE essayId = ?", {org, corrected, id});
  }
  const QStringList written =
      Column("SELECT quiz || '/' || orgEssay || '/' || newEssay FROM essay ORDER BY essayId");
  Run("UPLOAD");
  AddCorrect("Only here.", "Y");  // the checksum differs: the next start downloads

  Run("NOMSG");

  EXPECT_EQ(Column("SELECT quiz || '/' || orgEssay || '/' || newEssay FROM essay "
                   "ORDER BY essayId"),
            written);
}

TEST_F(DownloadTest, DownloadedRecordsAreStoredInTheRecordForms) {
  FakeServer fake;
  Script(fake, {"7#It's ok.#2014/3/2#E1#S1#2<@>FINISH",
                "E001#I has *a* pen.#2014/12/25 10:11:12#0#0#1<@>FINISH",
                "2014/3/2||E1||W1||Y||Quiz's||Org||New<@>FINISH"});
  App().account.SyncPno = kOldPno;
  AddCorrect("Old row.", "Y");

  Run("");

  EXPECT_EQ(fake.LastBody("p_sync_client_new.asp"),
            QByteArray("key=testkey&tp=essay&pno=") + kPno + "&frompno=" + kOldPno + "&lastid=");
  EXPECT_EQ(Column("SELECT okFlag || '|' || sentence || '|' || sDate || '|' || upload || '|' || "
                   "essayId || '|' || essaySId || '|' || haveHtm || '|' || (length(sid) > 0) "
                   "FROM oksentence"),
            QStringList{QString::fromUtf8("N|It\u2019s ok.|2014-03-02|Y|E1|S1|2|1")});
  EXPECT_EQ(Column("SELECT sentence || '|' || errcode || '|' || sDate || '|' || upload || '|' || "
                   "essayId || '|' || essaySId || '|' || haveHtm FROM errsentence"),
            QStringList{"I has *a* pen.|E001|2014-12-25|Y|0|0|1"});
  EXPECT_EQ(Column("SELECT essayId || '|' || workId || '|' || quiz || '|' || orgEssay || '|' || "
                   "newEssay || '|' || upload || '|' || finalSet || '|' || sDate FROM essay"),
            QStringList{QString::fromUtf8("E1|W1|Quiz\u2019s|Org|New|Y|Y|2014-03-02")});
}

// A download given up leaves the tables as they were, and the checksums may
// then agree although rows are missing here: the next full run downloads
// again whatever the checksum says, and the one after it only compares.
TEST_F(DownloadTest, DownloadGivenUpIsRepeatedAtTheNextRun) {
  AddCorrect("Both have it.", "N");
  Run("UPLOAD");
  ASSERT_TRUE(PostUploadForm(kPno, {{"N", "", "Written on another computer.", "N"}}));
  {
    FakeServer fake;
    Script(fake, {"0#Row.#2014/3/2#0#0#N<@>FINISH"}, 500);
    Run("NOMSG");
    EXPECT_EQ(fake.Count("p_sync_client_new.asp"), 1);
  }
  // This computer's newest row is the server's newest too.
  Exec("DELETE FROM oksentence");
  AddCorrect("Written on another computer.", "Y");
  UseServer(server_->Root());
  server_->ClearReceived();

  Run("NOMSG");
  EXPECT_EQ(PagesAsked(), QStringList({"ok:", "err:", "essay:"}));
  QStringList rows = Column("SELECT sentence FROM oksentence");
  rows.sort();
  EXPECT_EQ(rows, QStringList({"Both have it.", "Written on another computer."}));

  prompts_ = SyncPrompts();
  Run("NOMSG");
  // Only a comparison: the quiet run showed no box.
  EXPECT_TRUE(prompts_.progress.isEmpty());
  // An upload-only run never downloads (the row left is the newest on both
  // sides: the checksums agree).
  Exec("DELETE FROM oksentence WHERE sentence = 'Written on another computer.'");
  ReadWriteSetFile(App().env.SetupFilePath, "W", "SyncDownloadDue", kPno);
  prompts_ = SyncPrompts();
  Run("UPLOAD");
  EXPECT_EQ(prompts_.progress, QStringList{"3008"});
}

TEST_F(DownloadTest, FailedDownloadLeavesTheOldRowsAsTheyWereAndSaysWhyInTheLog) {
  const QByteArray record = "0#Server row.#2014/3/2#0#0#N";
  struct Case {
    const char* name;
    QList<QByteArray> pages;
    int status;
    int requests;
  };
  const Case cases[] = {
      {"pages without their end", {record + "<@>"}, 200, 3},
      {"the same LASTID again", {record + "<@>LASTID:7"}, 200, 2},
      {"a smaller LASTID", {record + "<@>LASTID:12", record + "<@>LASTID:9"}, 200, 2},
      {"an unreadable record", {record + "<@>x#too short<@>FINISH"}, 200, 1},
      {"an error word", {"ERR_NOTFOUND"}, 200, 1},
      {"a failed request", {"FINISH"}, 500, 1},
      {"a later table failing", {"FINISH", record}, 200, 4},
  };
  AddCorrect("Old correct.", "Y");
  AddWrong("Old *wrong*.", "E001", "Y");
  AddEssay("E1", "Y");
  const QStringList before = AllRows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer fake;
    Script(fake, c.pages, c.status);
    Run("NOMSG");
    EXPECT_EQ(fake.Count("p_sync_client_new.asp"), c.requests);
    EXPECT_EQ(AllRows(), before);
    EXPECT_TRUE(LastLogLine().contains(QStringLiteral("下載中止"))) << LastLogLine().toStdString();
  }
}

// Answers every page of "p_sync_client_new.asp" with one record and a
// greater LASTID, after `delayMs`: a download that never finishes.
class EndlessPagesServer {
 public:
  explicit EndlessPagesServer(int delayMs) {
    httplib::Server& http = server_.Http();
    http.Post("/p_sync_client_new.asp", [this, delayMs](const httplib::Request&,
                                                        httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      res.set_content("0#Row.#2014/3/2#0#0#N<@>LASTID:" + std::to_string(++pages_), "text/plain");
    });
    AnswerOnlineWithAnotherChecksum(http);
    server_.Start();
  }
  QString Root() const { return server_.Root(); }
  int Pages() const { return pages_; }

 private:
  std::atomic<int> pages_{0};
  TestHttpServer server_;
};

TEST_F(DownloadTest, DownloadThatNeverFinishesEndsAtItsLimits) {
  struct Case {
    const char* name;
    int delayMs;
    DownloadLimits limits;
    int fewestPages, mostPages;
  };
  const Case cases[] = {
      {"page limit", 0, {25, 600000}, 25, 25},
      // However busy the machine, the time limit ends it after a page or more;
      // pages of 40 ms cannot come faster than ten in 400 ms.
      {"time limit", 40, {1000000, 400}, 1, 12},
  };
  AddCorrect("Old correct.", "Y");
  const QStringList before = AllRows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EndlessPagesServer endless(c.delayMs);
    UseServer(endless.Root());
    run_->SetDownloadLimits(c.limits);
    Run("NOMSG");
    EXPECT_GE(endless.Pages(), c.fewestPages);
    EXPECT_LE(endless.Pages(), c.mostPages);
    EXPECT_EQ(AllRows(), before);
    EXPECT_TRUE(LastLogLine().contains(QStringLiteral("下載中止"))) << LastLogLine().toStdString();
  }
}

// A server that answers every table with nothing (a wrong or an emptied
// account) replaces the tables, but the learner's history stays beside the
// database, named by date, and debug.log names the copy. Of such copies the
// last three are kept.
TEST_F(DownloadTest, FullDownloadKeepsTheDatabaseAsItWasBesideIt) {
  const QString database = scratch_.file("velmora/Velmora.mdb");
  const QRegularExpression copyName("^Velmora\\.mdb\\.\\d{8}-\\d{6}(-\\d+)?$");
  auto copies = [&] {
    QStringList found;
    for (const QString& name : QDir(scratch_.file("velmora")).entryList(QDir::Files))
      if (copyName.match(name).hasMatch()) found << scratch_.file("velmora/" + name);
    return found;
  };
  FakeServer empty;
  Script(empty, {"FINISH"});
  QStringList kept;
  for (int run = 1; run <= 4; ++run) {
    SCOPED_TRACE(run);
    AddCorrect(QString("Mine %1.").arg(run), "Y");
    AddWrong("Old *wrong*.", "E001", "Y");
    Run("NOMSG");
    EXPECT_EQ(AllRows(), QStringList{});
    const QStringList now = copies();
    QStringList added = now;
    for (const QString& old : kept) added.removeAll(old);
    ASSERT_EQ(added.size(), 1);
    kept = now;
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(added[0]).constData(), &st), 0);
    EXPECT_EQ(st.st_mode, S_IFREG | 0600);
    auto copy = Database::Open(added[0]);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->FirstField("SELECT group_concat(sentence) FROM oksentence").toString(),
              QString("Mine %1.").arg(run));
    EXPECT_EQ(copy->FirstField("SELECT count(*) FROM errsentence").toInt(), 1);
    EXPECT_EQ(LastLogLine(), QStringLiteral("' 下載前的資料庫已保留為 ") + added[0]);
  }
  EXPECT_EQ(kept.size(), 3);
  // With nothing to lose, no copy is made.
  Run("NOMSG");
  EXPECT_EQ(copies(), kept);
  EXPECT_TRUE(QFileInfo::exists(database));
}

// A server sending large pages fast holds a quiet run (the start-up's) no
// longer than the run's budget, storing the pages included, and the program
// stays well under 300 MB: a page over the download's bound is refused as it
// comes. The old rows stay, and the download is due at the next run.
TEST_F(DownloadTest, LargePagesSentFastStayWithinTheRunsBudgetAndMemory) {
  struct Case {
    const char* name;
    size_t pageBytes;
  };
  const Case cases[] = {
      {"pages of 30 MB", size_t(30) << 20},
      {"pages just within the bound", kMostDownloadPageBytes - 4096},
  };
  AddCorrect("Old correct.", "Y");
  const QStringList before = AllRows();
  App().env.QuietSyncBudgetMs = 2000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LargePagesServer large(c.pageBytes);
    UseServer(large.Root());
    PeakResidentKb();
    Run("NOMSG");
    const qint64 peakMb = PeakResidentKb() / 1024;
    RecordProperty(std::string("peak_resident_mb_") + (c.pageBytes > (20u << 20) ? "30" : "4"),
                   static_cast<int>(peakMb));
    std::cout << c.name << ": " << large.Pages() << " pages, peak resident " << peakMb << " MB\n";
    if (!test::kUnderAddressSanitizer) EXPECT_LT(peakMb, 300);
    EXPECT_EQ(AllRows(), before);
    EXPECT_TRUE(LastLogLine().contains(QStringLiteral("下載中止"))) << LastLogLine().toStdString();
  }
}

TEST_F(DownloadTest, RowsTheServerHasNotConfirmedAreNeverWiped) {
  FakeServer fake;
  Script(fake, {"FINISH"});
  fake.Answer("p_update_err_rec.asp", "ERR_SERVER");
  AddCorrect("Not sent yet.", "N");
  AddWrong("Deleted *here*.", "E001", "D");

  Run("NOMSG");

  // The first post that fails ends the upload.
  EXPECT_EQ(fake.Count("p_update_err_rec.asp"), 1);
  EXPECT_EQ(fake.Count("p_sync_client_new.asp"), 0);
  EXPECT_EQ(AllRows(), QStringList({"Not sent yet.:N", "Deleted *here*.:D"}));
}

}  // namespace
}  // namespace vm::test
