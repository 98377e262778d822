#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <functional>
#include <memory>

#include "checking/ui/frmMain.h"
#include "platform/Database.h"
#include "platform/Files.h"
#include "platform/WaitUntil.h"
#include "records/ui/MainBarRecordsBar.h"
#include "records/ui/RecordWindows.h"
#include "records/ui/frmBindSelect.h"
#include "records/ui/frmDiary.h"
#include "records/ui/frmSentences.h"
#include "startup/AppState.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/browser/BrowserControl.h"
#include "tests/records/RecordsFixture.h"

namespace vm::test {
namespace {

constexpr int kLimitMs = 20000;

// The real windows offscreen, over the fixture's records, with scripted
// message boxes and a fake main bar.
class RecordWindowsTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    SetRecordWindowsBar(&bar_);
  }
  void TearDown() override {
    ReleaseRecordWindows();
    SetRecordWindowsBar(nullptr);
    RecordsTest::TearDown();
  }

  static QStringList Values(BrowserControl* page, const QString& prefix, bool tickedOnly) {
    QStringList values;
    for (const PageField& f : tickedOnly
                                  ? page->ReadCheckedBoxes(prefix).value_or(QList<PageField>())
                                  : page->ReadFields(prefix))
      values << f.value;
    return values;
  }
  // Runs `step` as soon as `window` shows (inside the modal wait for it).
  static void WhenShown(QWidget* window, const std::function<void()>& step) {
    auto* poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, [poll, window, step] {
      if (!window->isVisible()) return;
      poll->deleteLater();
      poll->stop();
      step();
    });
    poll->start(10);
  }
  // Sentences "Row 1." to "Row <count>." of one day (or of another form
  // with the row's number for %1), sids 1 to count.
  static void AddNumberedRows(int count, const QString& form = QStringLiteral("Row %1.")) {
    std::unique_ptr<Database> db = Database::Open(App().env.UserDbConnectString);
    ASSERT_TRUE(db && db->Transaction([&] {
      for (int i = 1; i <= count; ++i)
        if (!db->Exec("INSERT INTO oksentence (sid, okFlag, sentence, sDate, upload, essayId) "
                      "VALUES (?, 'N', ?, ?, 'N', '0')",
                      {QString::number(i), form.arg(i), kDay1}))
          return false;
      return true;
    }));
  }
  static void AnswerLayout(const std::function<void()>& step) {
    WhenShown(&BindSelectWindow(), step);
  }
  static void AnswerSaveDialog(frmSentences& list, const QString& path) {
    WhenShown(list.dlgFile(), [&list, path] {
      // Typed into the name box, as the learner does.
      list.dlgFile()->findChild<QLineEdit*>("fileNameEdit")->setText(path);
      static_cast<QDialog*>(list.dlgFile())->accept();
    });
  }
};

TEST_F(RecordWindowsTest, SentenceListShowsWholeSentencesSelectsAllAndRechecksADoubleClickedOne) {
  AddCorrect("101", "It's mine.", kDay1);
  AddCorrect("102", "Say \"a<b\" & c.", kDay1);
  AddCorrect("103", "Later day.", kDay3);
  frmSentences& list = SentencesWindow();
  list.ShowDaySentences("OKONLY", "");
  list.ShowWindow();
  EXPECT_TRUE(App().windows.SentencesOpen);
  BrowserControl* page = list.webHtml();
  EXPECT_EQ(Values(page, "rec", false),
            (QStringList{"It's mine.", "Say \"a<b\" & c.", "Later day."}));

  struct Step {
    int box;
    QStringList ticked;
  };
  const Step steps[] = {{0, {"101", "102", "103"}}, {0, {}}, {1, {"101", "102", "103"}}};
  for (const Step& s : steps) {
    list.picSelectAll_Click(s.box);
    EXPECT_EQ(Values(page, "chk", true), s.ticked);
  }
  list.picSelectAll_Click(0);
  list.picSelectAll_Click(0);  // none ticked

  page->RunScriptAndWait(
      "document.getElementsByTagName('a')[1].dispatchEvent("
      "new MouseEvent('dblclick', {bubbles: true}))");
  ASSERT_TRUE(WaitUntil([&] { return !bar_.checkedTexts.isEmpty(); }, kLimitMs));
  EXPECT_EQ(bar_.checkedTexts, QStringList{"Say \"a<b\" & c."});
  EXPECT_TRUE(bar_.noSaveDuringCheck);
  EXPECT_TRUE(Values(page, "chk", true).isEmpty());
  EXPECT_TRUE(prompts_.shown.isEmpty());

  list.closeForm();
  EXPECT_FALSE(App().windows.SentencesOpen);
  EXPECT_TRUE(WaitUntil([&] { return !list.isVisible(); }, kLimitMs));
}

// A closed list gives the browser engine's memory back: its page is emptied
// and discarded (its renderer ends), and the next opening shows it whole.
// Closed by the window manager (Alt+F4, a task bar) it does the same as by
// its own close picture.
TEST_F(RecordWindowsTest, ClosedListLetsGoOfItsPageAndOpensAgainWhole) {
  AddCorrect("101", "It's mine.", kDay1);
  frmSentences& list = SentencesWindow();
  const struct {
    const char* way;
    std::function<void()> close;
  } closings[] = {
      {"its close picture", [&] { list.closeForm(); }},
      {"the window manager", [&] { list.close(); }},
      {"its close picture again", [&] { list.closeForm(); }},
  };
  for (const auto& closing : closings) {
    SCOPED_TRACE(closing.way);
    list.ShowDaySentences("OKONLY", "");
    list.ShowWindow();
    EXPECT_EQ(Values(list.webHtml(), "rec", false), QStringList{"It's mine."});
    const int releasesBefore = list.webHtml()->Releases();
    closing.close();
    ASSERT_TRUE(WaitUntil([&] { return !list.IsLoaded(); }, kLimitMs));
    EXPECT_FALSE(App().windows.SentencesOpen);
    ASSERT_TRUE(WaitUntil([&] { return list.webHtml()->Releases() > releasesBefore; }, kLimitMs));
    EXPECT_EQ(list.webHtml()->LocationUrl().toString(), "about:blank");
    EXPECT_EQ(list.webHtml()->page()->history()->count(), 1);  // nothing kept of the list
  }
}

TEST_F(RecordWindowsTest, ExportAsksTheLayoutThenTheFileAndKeepsTheLastLayout) {
  AddCorrect("101", "It's mine", kDay1);
  AddCorrect("102", "Is it?", kDay1);
  frmSentences& list = SentencesWindow();
  list.ShowDaySentences("OKONLY", "");
  list.ShowWindow();
  list.picSelectAll_Click(0);
  const QString path = scratch_.file("mine.txt");

  // Cancelling the layout dialog opens no save dialog.
  AnswerLayout([] { BindSelectWindow().picButtons_Click(1); });
  list.picButtons_Click(0);
  EXPECT_FALSE(FileExists(path));
  EXPECT_TRUE(BindSelectWindow().optLink(1)->isChecked());  // the first display's choice

  AnswerLayout([] {
    BindSelectWindow().lblOption_Click(0);
    BindSelectWindow().picButtons_Click(0);
  });
  AnswerSaveDialog(list, path);
  list.picButtons_Click(0);
  EXPECT_EQ(ReadFileBytes(path).value_or(""), "It's mine. Is it? \r\n");
  // The save dialog opened in the learner's documents, not the program folder.
  EXPECT_EQ(list.dlgFile()->directory().absolutePath(),
            QDir(LearnerDocumentsFolder()).absolutePath());
  EXPECT_EQ(prompts_.shown, QStringList{"18"});
  EXPECT_FALSE(App().windows.BindSelectOpen);

  // The export left nothing ticked. The next export starts with one
  // paragraph chosen; OK keeps it.
  EXPECT_TRUE(Values(list.webHtml(), "chk", true).isEmpty());
  list.picSelectAll_Click(0);
  AnswerLayout([] { BindSelectWindow().picButtons_Click(0); });
  prompts_.answers = QStringList{"YES"};
  AnswerSaveDialog(list, path);
  list.picButtons_Click(0);
  EXPECT_EQ(BindSelectWindow().lblOpt(), "1");
  EXPECT_EQ(prompts_.shown, (QStringList{"18", "12", "18"}));
}

TEST_F(RecordWindowsTest, LongListShowsItsFirstRowsAndTheOthersFollowInOrder) {
  constexpr int kRows = 4500;
  AddNumberedRows(kRows, QStringLiteral("Row \"%1\" & <b>."));
  frmSentences& list = SentencesWindow();
  list.ShowDaySentences("OKONLY", "");
  list.ShowWindow();
  BrowserControl* page = list.webHtml();
  const auto rowsIn = [page] {
    return page->RunScriptAndWait("document.querySelectorAll('input[type=checkbox]').length")
        .value_or(-1)
        .toInt();
  };
  EXPECT_LT(rowsIn(), kRows);  // shown before the later rows are in
  ASSERT_TRUE(WaitUntil([&] { return rowsIn() == kRows; }, kLimitMs));
  const QStringList values = Values(page, "rec", false);
  ASSERT_EQ(values.size(), kRows);
  for (int n : {1, 200, 201, 2201, kRows})
    EXPECT_EQ(values[n - 1], QStringLiteral("Row \"%1\" & <b>.").arg(n));

  // A listing replaced while its rows come in takes none of them, also once
  // every row handed to the page before has been taken or refused.
  list.ShowDaySentences("OKONLY", "");
  ASSERT_TRUE(WaitUntil([&] { return list.List().RowCount() > 200; }, kLimitMs));
  list.ShowDaySentences("OKONLY", "2014/3/5");
  EXPECT_EQ(list.List().RowCount(), 0);
  ASSERT_TRUE(WaitUntil([&] { return !list.AddingRows(); }, kLimitMs));
  EXPECT_EQ(rowsIn(), 0);

  // Select all and delete reach every row, also those not in yet.
  list.ShowDaySentences("OKONLY", "");
  list.picSelectAll_Click(0);
  EXPECT_EQ(Values(page, "chk", true).size(), kRows);
  list.picSelectAll_Click(0);
  list.ShowDaySentences("OKONLY", "");
  list.picSelectAll_Click(1);  // invert: every box ticked
  prompts_.answers = QStringList{"OK"};
  list.picButtons_Click(1);
  EXPECT_EQ(Field("SELECT COUNT(*) FROM oksentence WHERE upload <> 'D'").toInt(), 0);
}

TEST_F(RecordWindowsTest, DiaryRebuildsOnLoadListsTickedDaysAndDeletesThem) {
  AddStandardRows();
  frmDiary& diary = DiaryWindow();
  diary.ShowWindow();
  EXPECT_TRUE(App().windows.DiaryOpen);
  EXPECT_EQ(bar_.parks, 1);
  EXPECT_FALSE(bar_.parked);
  EXPECT_EQ(prompts_.progress, QStringList{"3003"});
  BrowserControl* page = diary.webHtml();
  EXPECT_EQ(Values(page, "chk", false), (QStringList{"2014/11/20", "2014/3/2"}));

  // An open sentence list is closed and opened again with the ticked days.
  SentencesWindow().ShowDaySentences("OKONLY", "2014/11/20");
  diary.picSelectAll_Click(0);
  diary.picButtons_Click(0);
  EXPECT_EQ(SentencesWindow().List().Dates(), "2014/11/20#2014/3/2");
  EXPECT_TRUE(SentencesWindow().isVisible());
  EXPECT_EQ(SentencesWindow().List().RowCount(), 3);

  prompts_.answers = QStringList{"OK"};
  diary.picButtons_Click(1);
  EXPECT_TRUE(diary.MessageTimerRunning());
  ASSERT_TRUE(WaitUntil([&] { return prompts_.shown.contains("17"); }, kLimitMs));
  EXPECT_EQ(prompts_.shown, (QStringList{"21", "17"}));
  EXPECT_TRUE(Values(page, "chk", false).isEmpty());
  // The day of essay sentences only was not in the table, so not ticked;
  // the rows of the ticked days were never sent: they are gone.
  EXPECT_EQ(Flags("errsentence"), "N");
}

TEST_F(RecordWindowsTest, MainBarMenuOpensTheSentenceListAndTheDailyRecordAfresh) {
  AddStandardRows();
  InstallRecordWindows();
  const auto settled = [](SkinnedWindow& window) {
    return WaitUntil([&] { return !window.FadeRunning(); }, kLimitMs) && window.isVisible();
  };
  // The second opening comes while the first window still fades out.
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    MainBar().imgMenu_Click(0);
    EXPECT_TRUE(settled(SentencesWindow()));
    EXPECT_EQ(SentencesWindow().List().Dates(), "");
    EXPECT_EQ(SentencesWindow().List().RowCount(), 3);
    MainBar().imgMenu_Click(1);
    EXPECT_TRUE(settled(DiaryWindow()));
    EXPECT_EQ(bar_.parks, opening);  // rebuilt at every opening
    EXPECT_TRUE(App().windows.SentencesOpen && App().windows.DiaryOpen);
    SentencesWindow().closeForm();
    DiaryWindow().closeForm();
  }
  MainBar().SetMenuWindows({});
}

// The learner clicks 全選 and then 輸出 right after the list opens, while
// most of its rows are still coming in: the export waits for the selection
// and takes every row.
TEST_F(RecordWindowsTest, SelectAllThenExportRightAfterOpeningExportsEveryRow) {
  constexpr int kRows = 100000;
  AddNumberedRows(kRows);
  frmSentences& list = SentencesWindow();
  list.ShowDaySentences("OKONLY", "");
  list.ShowWindow();
  const QString path = scratch_.file("all.txt");
  AnswerLayout([] {
    BindSelectWindow().lblOption_Click(1);  // one sentence per line
    BindSelectWindow().picButtons_Click(0);
  });
  AnswerSaveDialog(list, path);
  // Both clicks are in the window's queue before either has run.
  QTimer::singleShot(0, &list,
                     [&list] { QTest::mouseClick(list.picSelectAll(0), Qt::LeftButton); });
  QTimer::singleShot(0, &list, [&list] { QTest::mouseClick(list.picButtons(0), Qt::LeftButton); });
  ASSERT_TRUE(WaitUntil([&] { return !prompts_.shown.isEmpty(); }, 240000));
  EXPECT_EQ(prompts_.shown, QStringList{"18"});
  const QList<QByteArray> lines = ReadFileBytes(path).value_or("").split('\n');
  ASSERT_EQ(lines.size(), kRows + 2);  // every row, then the empty line and the end
  EXPECT_EQ(lines[0], "Row 1.\r");
  EXPECT_EQ(lines[kRows - 1], QStringLiteral("Row %1.\r").arg(kRows).toLatin1());
  // The exported rows are left unticked, the select box too.
  EXPECT_TRUE(Values(list.webHtml(), "chk", true).isEmpty());
  EXPECT_FALSE(list.SelectBoxes().Checked(0));
}

// 全選 and 輸出 on a list of years of records whose page is too busy to
// answer any script within its limit: the export takes every row from the
// rows the program listed. Once the learner has changed a box by hand the
// page alone knows the ticks: a page that does not answer then says so
// (never "no row ticked"), and one that answers gives all but that row.
// The delete takes the same way.
TEST_F(RecordWindowsTest, SelectAllExportsAndDeletesEveryRowWhenThePageDoesNotAnswer) {
  constexpr int kRows = 100000;
  AddNumberedRows(kRows);
  const struct {
    const char* what;
    bool untickRow2;
    bool pageHeld;
    QString message;
    int lines;  // exported sentences; -1: no file
  } cases[] = {
      {"select all, page held", false, true, "18", kRows},
      {"row 2 unticked by hand, page held", true, true, "14100", -1},
      {"row 2 unticked by hand, page answers", true, false, "18", kRows - 1},
  };
  const std::shared_ptr<void> letGo(nullptr,
                                    [](void*) { BrowserControl::HoldScriptAnswers(false); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prompts_.shown.clear();
    frmSentences& list = SentencesWindow();
    list.ShowDaySentences("OKONLY", "");
    list.ShowWindow();
    QTest::mouseClick(list.picSelectAll(0), Qt::LeftButton);
    if (c.untickRow2) {
      bool told = false;
      const QMetaObject::Connection watch = QObject::connect(
          list.webHtml(), &BrowserControl::PseudoUrlClicked,
          [&](const QString& url, bool) { told = told || url == "cmd:rowTicked"; });
      list.webHtml()->RunScriptAndWait("document.getElementById('chk2').click()");
      EXPECT_TRUE(WaitUntil([&] { return told; }, kLimitMs));
      QObject::disconnect(watch);
    }
    const QString path = scratch_.file("held.txt");
    QFile::remove(path);
    AnswerLayout([] {
      BindSelectWindow().lblOption_Click(1);  // one sentence per line
      BindSelectWindow().picButtons_Click(0);
    });
    AnswerSaveDialog(list, path);
    BrowserControl::HoldScriptAnswers(c.pageHeld, 300);
    QTest::mouseClick(list.picButtons(0), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !prompts_.shown.isEmpty(); }, 240000));
    BrowserControl::HoldScriptAnswers(false);
    EXPECT_EQ(prompts_.shown, QStringList{c.message});
    if (c.lines < 0) {
      EXPECT_FALSE(QFile::exists(path));
      // Nothing was exported: the learner's ticks stay for another try.
      EXPECT_TRUE(list.SelectBoxes().Checked(0));
    } else {
      const QList<QByteArray> lines = ReadFileBytes(path).value_or("").split('\n');
      ASSERT_EQ(lines.size(), c.lines + 2);  // the rows, then the empty line and the end
      EXPECT_EQ(lines[0], "Row 1.\r");
      EXPECT_EQ(lines[1], c.untickRow2 ? "Row 3.\r" : "Row 2.\r");
    }
    list.Unload();
  }

  // 全選 and 刪除 go the same way: every row is marked deleted.
  frmSentences& list = SentencesWindow();
  list.ShowDaySentences("OKONLY", "");
  list.ShowWindow();
  QTest::mouseClick(list.picSelectAll(0), Qt::LeftButton);
  prompts_.shown.clear();
  prompts_.answers = QStringList{"OK"};
  BrowserControl::HoldScriptAnswers(true, 300);
  QTest::mouseClick(list.picButtons(1), Qt::LeftButton);
  BrowserControl::HoldScriptAnswers(false);
  EXPECT_EQ(prompts_.shown, QStringList{"15"});
  EXPECT_EQ(Field("SELECT COUNT(*) FROM oksentence WHERE upload <> 'D'").toInt(), 0);
  list.Unload();
}

}  // namespace
}  // namespace vm::test
