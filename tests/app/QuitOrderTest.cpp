#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "account/ui/frmFeedback.h"
#include "account/ui/frmPublisher.h"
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
#include "startup/ui/AppWiring.h"
#include "startup/ui/browser/BrowserControl.h"
#include "startup/ui/browser/BrowserProfile.h"
#include "startup/ui/browser/BrowserWindow.h"
#include "tests/support/AtTheEnd.h"

namespace vm {
namespace {

// A test program ends as the program does: ReleaseWindowsAtQuit before the
// application object, whatever windows the tests left.
const bool kReleaseAtTheEnd = test::AtTheEnd([] { ReleaseWindowsAtQuit(); });

QStringList& warnings() {
  static QStringList texts;
  return texts;
}

void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtDebugMsg && type != QtInfoMsg) warnings() << text;
}

int browserViews() {
  int views = 0;
  for (QWidget* widget : QApplication::allWidgets())
    if (qobject_cast<QWebEngineView*>(widget)) ++views;
  return views;
}

// Every window that holds a browser control, then the profile they share:
// no page is left under a released profile, so the engine has nothing to
// warn about, and the next window gets a profile of its own again.
TEST(QuitOrderTest, EveryBrowserPageGoesBeforeTheSharedProfile) {
  frmBrowser();
  SuggestWindow();
  CollocationWindow();
  ErrListWindow();
  ErrSentenceWindow();
  SentencesWindow();
  DiaryWindow();
  BindSelectWindow();
  EssayWindow();
  EssayCompareWindow();
  EssayInputEduWindow();
  EssayInputFormWindow();
  EssayCollectWindow();
  FeedbackWindow();
  PublisherWindow();
  const QPointer<QWebEngineProfile> profile = BrowserProfile();
  ASSERT_GT(browserViews(), 10);

  warnings().clear();
  const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
  ReleaseWindowsAtQuit();
  qInstallMessageHandler(previous);

  EXPECT_EQ(browserViews(), 0);
  EXPECT_TRUE(profile.isNull());
  EXPECT_EQ(warnings(), QStringList());
  EXPECT_EQ(frmBrowser().webMain()->page()->profile(), BrowserProfile());
}

}  // namespace
}  // namespace vm
