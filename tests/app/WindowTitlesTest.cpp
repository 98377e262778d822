/*
 * Fetches the program's windows through their accessors, compares each title with the one a table
 * expects, and gathers the titles in a set to show that no two windows share one.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QWidget>

#include "account/ui/frmFeedback.h"
#include "account/ui/frmPublisher.h"
#include "account/ui/frmSetup.h"
#include "account/ui/frmSyncLogin.h"
#include "account/ui/frmVLQLogin.h"
#include "checking/ui/frmMain.h"
#include "checking/ui/frmSuggest.h"
#include "essay/ui/EssayTopicsWindows.h"
#include "essay/ui/frmEssay.h"
#include "essay/ui/frmEssayCollect.h"
#include "essay/ui/frmEssayCompare.h"
#include "essay/ui/frmEssayInputEdu.h"
#include "essay/ui/frmEssayInputForm.h"
#include "records/ui/RecordWindows.h"
#include "records/ui/frmBindSelect.h"
#include "records/ui/frmCollocation.h"
#include "records/ui/frmDiary.h"
#include "records/ui/frmErrList.h"
#include "records/ui/frmErrSentence.h"
#include "records/ui/frmSentences.h"

namespace vm {
namespace {

// A task bar or window list tells the program's windows apart: each one
// carries the Chinese title it shows in its own picture.
TEST(WindowTitlesTest, EachWindowCarriesItsOwnTitle) {
  // The titles are plain char literals, read as UTF-8 below. A window added as a row here falls
  // under both checks, the exact text and the distinctness, without further code.
  const struct {
    QWidget* window;
    const char* title;
  } windows[] = {
      {&MainBar(), "Velmora"},
      {&SuggestWindow(), "Velmora 造句建議"},
      {&SentencesWindow(), "我的造句"},
      {&DiaryWindow(), "造句日誌"},
      {&BindSelectWindow(), "輸出選項"},
      {&CollocationWindow(), "造句幫手"},
      {&ErrListWindow(), "錯誤統計"},
      {&ErrSentenceWindow(), "犯錯句子"},
      {&EssayInputEduWindow(), "短文寫作"},
      {&EssayInputFormWindow(), "自定題目"},
      {&EssayCollectWindow(), "我的短文"},
      {&EssayWindow(), "短文批改"},
      {&EssayCompareWindow(), "未修原文"},
      {&SetupWindow(), "Velmora 系統設定"},
      {&FeedbackWindow(), "Velmora 意見回饋"},
      {&PublisherWindow(), "Velmora 最新消息"},
      {&SyncLoginWindow(), "舊帳號資料整合"},
      {&frmVLQLogin::Instance(), "Velmora 登入"},
  };
  QSet<QString> titles;
  for (const auto& w : windows) {
    // The object name in the trace tells which window a failure belongs to. EXPECT rather than
    // ASSERT below lets the remaining rows still be checked.
    SCOPED_TRACE(w.window->objectName().toStdString());
    EXPECT_EQ(w.window->windowTitle(), QString::fromUtf8(w.title));
    titles.insert(w.window->windowTitle());
  }
  // A set keeps one copy of equal strings, so two windows with the same title would leave 17
  // entries against 18 rows.
  EXPECT_EQ(titles.size(), std::size(windows));
}

}  // namespace
}  // namespace vm
