#include <QFocusEvent>
#include <QTest>

#include "account/FeedbackForm.h"
#include "account/ui/AccountWindows.h"
#include "account/ui/ClickLabel.h"
#include "account/ui/frmFeedback.h"
#include "account/ui/frmSetup.h"
#include "checking/ui/frmMain.h"
#include "platform/Database.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "tests/accountwindows/AccountWindowsFixture.h"

namespace vm::test {
namespace {

using FeedbackTest = AccountWindowsTest;

const QString kSentence = QStringLiteral("He *go* to school.");
const QString kErrcode = QStringLiteral("E0101");

TEST_F(FeedbackTest, SendChecksRefuseInOrderAndOnlyASentFeedbackEmptiesTheSentence) {
  struct Case {
    const char* name;
    QString remark;
    bool wantsAnswer;
    QString email;
    bool online;
    QString message;
    QString emailSent;  // of a sent page
  };
  const QString hundred(100, QChar('a'));
  const Case cases[] = {
      {"hint untouched", kFeedbackHint, false, "", true, "9", ""},
      {"blanks only", "   ", false, "", true, "9", ""},
      {"exactly the limit", hundred, false, "", true, "11", ""},
      {"one letter too long", hundred + "a", false, "", true, "10", ""},
      {"one wide character too long", QString(101, QChar(0x4E2D)), false, "", true, "10", ""},
      {"address too short, before the remark", kFeedbackHint, true, "a@b.c", true, "8", ""},
      {"address ending with a dot", "Fine.", true, "me@mail.", true, "8", ""},
      {"address trimmed", "Fine.", true, " me@mail.test ", true, "11", "me@mail.test"},
      {"no answer wanted: no address", "Fine.", false, "me@mail.test", true, "11", ""},
      {"server unreachable", "Fine.", false, "", false, "1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetEngineKey("sentence", kSentence);
    SetEngineKey("errcode", kErrcode);
    prompts_ = ScriptedPrompts();
    server_->SetServerOnline(c.online);
    QStringList pages;
    const bool sent = SendFeedback(ReadFeedbackSource(), {c.remark, c.wantsAnswer, c.email},
                                   [&](const QString& page) {
                                     pages << page;
                                     return true;
                                   });
    EXPECT_EQ(prompts_.shown, QStringList{c.message});
    EXPECT_EQ(sent, c.message == "11");
    ASSERT_EQ(pages.size(), sent ? 1 : 0);
    EXPECT_EQ(EngineKey("sentence"), sent ? QString() : kSentence);
    EXPECT_EQ(EngineKey("errcode"), sent ? QString() : kErrcode);
    if (sent) EXPECT_TRUE(pages[0].contains("name='email' value='" + c.emailSent + "'>\r\n"));
  }
}

TEST_F(FeedbackTest, FeedbackReachesTheServerAsTypedWithItsFieldsInOrder) {
  SetEngineKey("sentence", kSentence);
  SetEngineKey("errcode", kErrcode);
  frmFeedback& form = FeedbackWindow();
  form.ShowFeedback();
  EXPECT_TRUE(App().windows.FeedbackOpen);
  EXPECT_EQ(form.lblSentence()->text(), kSentence);
  EXPECT_FALSE(form.picEmail()->isVisibleTo(&form));
  const QString remark = QStringLiteral(u"我覺得 'goes' & <go> 不同\r\n請確認");
  form.txtDesc()->setPlainText(QString(remark).replace("\r\n", "\n"));
  QTest::mouseClick(form.lblNeedRes(1), Qt::LeftButton);
  EXPECT_TRUE(form.optNeedRes(1)->isChecked());
  EXPECT_TRUE(form.picEmail()->isVisibleTo(&form));
  form.txtEmail()->setText("learner@mail.test ");

  form.picButtons_Click(frmFeedback::kSend);

  EXPECT_EQ(prompts_.shown, QStringList{"11"});
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_FALSE(App().windows.FeedbackOpen);
  EXPECT_EQ(EngineKey("sentence"), "");
  EXPECT_EQ(EngineKey("errcode"), "");
  ASSERT_TRUE(WaitUntil([&] { return server_->ReceivedCount("p_feedback.asp") == 1; }, kLimitMs));
  const standin::FormRequest post = *server_->LastReceived("p_feedback.asp");
  QStringList names;
  for (const standin::FormField& field : post.fields) names << field.first;
  EXPECT_EQ(names, QStringList({"key", "pno", "errcode", "sentence", "remarks", "email"}));
  EXPECT_EQ(post.Value("key"), kKey);
  EXPECT_EQ(post.Value("pno"), kPno);
  EXPECT_EQ(post.Value("errcode"), kErrcode);
  EXPECT_EQ(post.Value("sentence"), kSentence);
  EXPECT_EQ(post.Value("remarks"), remark);
  EXPECT_EQ(post.Value("email"), "learner@mail.test");
  QStringList kept;
  server_->WithDatabase([&](Database& db) {
    kept << db.FirstField("SELECT remarks FROM feedback WHERE pno = ?", {kPno}).toString();
  });
  EXPECT_EQ(kept, QStringList{remark});
  EXPECT_GE(server_->ReceivedCount("m_service_mail.asp"), 1);
}

TEST_F(FeedbackTest, AServerErrorIsNoSuccessAndKeepsTheSentenceAndTheForm) {
  SetEngineKey("sentence", kSentence);
  SetEngineKey("errcode", kErrcode);
  // The server cannot keep the feedback: it answers 500.
  server_->WithDatabase([](Database& db) { db.Exec("DROP TABLE feedback"); });
  frmFeedback& form = FeedbackWindow();
  form.ShowFeedback();
  form.txtDesc()->setPlainText("Fine.");

  form.picButtons_Click(frmFeedback::kSend);

  EXPECT_EQ(server_->ReceivedCount("p_feedback.asp"), 1);
  EXPECT_EQ(prompts_.shown, QStringList{"1"});
  EXPECT_TRUE(form.IsLoaded());
  EXPECT_TRUE(App().windows.FeedbackOpen);
  EXPECT_EQ(form.Remark(), "Fine.");
  EXPECT_EQ(EngineKey("sentence"), kSentence);
  EXPECT_EQ(EngineKey("errcode"), kErrcode);
}

TEST_F(FeedbackTest, ClickingClearsTheHintAndLeavingAnEmptyRemarkResetsTheForm) {
  SetEngineKey("sentence", kSentence);
  frmFeedback& form = FeedbackWindow();
  form.ShowFeedback();
  QTest::mouseClick(form.lblNeedRes(1), Qt::LeftButton);
  form.txtEmail()->setText("learner@mail.test");

  QTest::mousePress(form.txtDesc()->viewport(), Qt::LeftButton);
  EXPECT_EQ(form.Remark(), "");
  SetEngineKey("sentence", "She *have* a cat.");
  QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(form.txtDesc(), &leave);

  EXPECT_EQ(form.Remark(), kFeedbackHint);
  EXPECT_TRUE(form.optNeedRes(0)->isChecked());
  EXPECT_FALSE(form.picEmail()->isVisibleTo(&form));
  EXPECT_EQ(form.txtEmail()->text(), "");
  EXPECT_EQ(form.lblSentence()->text(), "She *have* a cat.");
}

TEST_F(FeedbackTest, MenuOpensTheSettingsAndFeedbackWindows) {
  InstallAccountWindows();
  SetEngineKey("sentence", kSentence);
  MainBar().imgMenu_Click(5);
  EXPECT_TRUE(App().windows.FeedbackOpen);
  MainBar().imgMenu_Click(6);
  EXPECT_TRUE(App().windows.SetupOpen);
  // A second click gives a fresh window: the slider shows the saved opacity.
  SetupWindow().sdrTransform()->setValue(120);
  MainBar().imgMenu_Click(6);
  EXPECT_TRUE(App().windows.SetupOpen);
  EXPECT_EQ(SetupWindow().sdrTransform()->value(), App().account.transformValue);
}

}  // namespace
}  // namespace vm::test
