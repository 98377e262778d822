#include "account/ui/frmFeedback.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <optional>

#include "account/ui/AccountArt.h"
#include "account/ui/AccountPictures.h"
#include "account/ui/ClickLabel.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/skin/Twips.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/WindowHelpers.h"
#include "startup/ui/browser/BrowserControl.h"

namespace vm {
namespace {

constexpr int px(int pixels) { return pixels * kTwipsPerPixel; }

const QString kServicePage = QStringLiteral("m_service_mail.asp");
const QString kFeedbackPage = QStringLiteral("p_feedback.asp");

QString boxText(const QString& text) { return QString(text).replace("\r\n", "\n"); }

// The first `count` characters of a text, each counting one.
QString firstCharacters(const QString& text, int count) {
  const QList<uint> characters = text.toUcs4();
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                           std::min<qsizetype>(count, characters.size()));
}

// A finished load that the server answered with an OK status.
bool isOkAnswer(const QWebEngineLoadingInfo& load) {
  const bool httpStatus = load.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain;
  return load.status() == QWebEngineLoadingInfo::LoadSucceededStatus && httpStatus &&
         load.errorCode() >= 200 && load.errorCode() < 300;
}

}  // namespace

frmFeedback::frmFeedback() : SkinnedWindow(&App().windows.FeedbackOpen) {
  setObjectName("frmFeedback");
  setWindowTitle(QStringLiteral(u"Velmora 意見回饋"));
  setFont(AccountFont());
  SetBackground(AccountPicture(AccountBackgroundName("feedback")));
  imgClose_ = AddCloseButton(px(482), px(5));
  imgClose_->setToolTip(QStringLiteral(u"關閉"));

  auto* heading = new QLabel(QStringLiteral(u"您要反應的句子："), this);
  PlaceTwips(heading, px(20), px(44), px(300), px(20));
  lblSentence_ = new QLabel(this);
  lblSentence_->setObjectName("lblSentence");
  lblSentence_->setFont(AccountFont(14, true));
  lblSentence_->setWordWrap(true);
  lblSentence_->setTextFormat(Qt::PlainText);
  PlaceTwips(lblSentence_, px(20), px(64), px(480), px(42));

  txtDesc_ = new QPlainTextEdit(this);
  txtDesc_->setObjectName("txtDesc");
  PlaceTwips(txtDesc_, px(20), px(110), px(480), px(120));
  txtDesc_->installEventFilter(this);
  txtDesc_->viewport()->installEventFilter(this);
  connect(txtDesc_, &QPlainTextEdit::textChanged, this, &frmFeedback::keepRemarkWithinLimit);

  const std::array<QString, 2> captions{QStringLiteral(u"不必回覆"),
                                        QStringLiteral(u"我希望得到回覆，請 e-mail 至：")};
  const std::array<int, 2> lefts{20, 150};
  const std::array<int, 2> widths{100, 260};
  for (int i = 0; i < 2; ++i) {
    optNeedRes_[i] = new QRadioButton(this);
    optNeedRes_[i]->setObjectName(QStringLiteral("optNeedRes%1").arg(i));
    PlaceTwips(optNeedRes_[i], px(lefts[i]), px(238), px(18), px(20));
    lblNeedRes_[i] = new ClickLabel(captions[i], this);
    lblNeedRes_[i]->setObjectName(QStringLiteral("lblNeedRes%1").arg(i));
    PlaceTwips(lblNeedRes_[i], px(lefts[i] + 20), px(238), px(widths[i]), px(20));
    connect(optNeedRes_[i], &QRadioButton::clicked, this, [this, i] { optNeedRes_Click(i); });
    connect(lblNeedRes_[i], &ClickLabel::clicked, this, [this, i] {
      optNeedRes_[i]->setChecked(true);
      optNeedRes_Click(i);
    });
  }

  picEmail_ = new QWidget(this);
  picEmail_->setObjectName("picEmail");
  PlaceTwips(picEmail_, px(170), px(264), px(330), px(28));
  txtEmail_ = new QLineEdit(picEmail_);
  txtEmail_->setObjectName("txtEmail");
  txtEmail_->setMaxLength(kEmailInputLimit);
  PlaceTwips(txtEmail_, 0, 0, px(320), px(26));

  webServiceMail_ = new BrowserControl(this);
  webServiceMail_->setObjectName("webServiceMail");
  PlaceTwips(webServiceMail_, px(20), px(300), px(480), px(110));
  // The form is posted from a control outside the window's visible area.
  webMain_ = new BrowserControl(this);
  webMain_->setObjectName("webMain");
  PlaceTwips(webMain_, px(600), 0, px(40), px(40));

  const std::array<QString, 2> buttons{"close", "send"};
  for (int i = 0; i < 2; ++i) {
    picButtons_[i] = NewAccountButton(this, buttons[i]);
    picButtons_[i]->setObjectName(QStringLiteral("picButtons%1").arg(i));
    MoveTwips(picButtons_[i], px(160 + 120 * i), px(430));
    connect(picButtons_[i], &SkinButton::clicked, this, [this, i] { picButtons_Click(i); });
  }
}

void frmFeedback::ShowFeedback() {
  if (!IsLoaded()) Form_Load();
  show();
  raise();
  activateWindow();
}

void frmFeedback::Form_Load() {
  MarkLoaded();
  imgClose_->ResetImage();
  for (SkinButton* button : picButtons_) button->ResetImage();
  CenterForm(this);
  BeginStandardFadeIn();
  SetDefaultValue();
}

void frmFeedback::SetDefaultValue() {
  source_ = ReadFeedbackSource();
  lblSentence_->setText(source_.sentence);
  {
    const QSignalBlocker quiet(txtDesc_);
    txtDesc_->setPlainText(boxText(kFeedbackHint));
  }
  txtEmail_->clear();
  optNeedRes_[0]->setChecked(true);
  picEmail_->hide();
  webServiceMail_->Navigate(App().env.WebSiteRoot + kServicePage);
}

QString frmFeedback::Remark() const { return txtDesc_->toPlainText().replace("\n", "\r\n"); }

void frmFeedback::keepRemarkWithinLimit() {
  const QString text = txtDesc_->toPlainText();
  if (CharacterCount(Remark()) <= kRemarkInputLimit) return;
  // Cut back to the limit, each line end counting as the two characters it
  // is sent as.
  QString kept = text;
  while (CharacterCount(QString(kept).replace("\n", "\r\n")) > kRemarkInputLimit)
    kept = firstCharacters(kept, CharacterCount(kept) - 1);
  const QSignalBlocker quiet(txtDesc_);
  txtDesc_->setPlainText(kept);
  txtDesc_->moveCursor(QTextCursor::End);
}

void frmFeedback::optNeedRes_Click(int index) {
  if (index == 1) {
    picEmail_->show();
    txtEmail_->setFocus();
  } else if (index == 0) {
    picEmail_->hide();
  }
}

void frmFeedback::picButtons_Click(int index) {
  if (index == kClose) {
    closeForm();
  } else if (index == kSend) {
    OpenWithBrowserForFeedback();
  }
}

void frmFeedback::OpenWithBrowserForFeedback() {
  // The window takes clicks while the send waits for the server: a second
  // send meanwhile is refused.
  if (sending_) return;
  sending_ = true;
  const FeedbackInput input{Remark(), optNeedRes_[1]->isChecked(), txtEmail_->text()};
  const bool sent =
      SendFeedback(source_, input, [this](const QString& page) { return postPage(page); });
  sending_ = false;
  if (sent) Unload();
}

bool frmFeedback::postPage(const QString& page) {
  if (!webMain_->WritePage(page)) return false;
  // The answer's text is not read, but its status is: the feedback is kept
  // only when the server answers OK. An error status, a lost connection or
  // no answer in time is a failed send.
  std::optional<bool> answeredOk;
  const QMetaObject::Connection watch =
      connect(webMain_->page(), &QWebEnginePage::loadingChanged, this,
              [&answeredOk](const QWebEngineLoadingInfo& load) {
                if (load.url().path().endsWith(kFeedbackPage) &&
                    load.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                  answeredOk = isOkAnswer(load);
              });
  const bool answered =
      webMain_->SubmitFirstForm() &&
      WaitUntil([&answeredOk] { return answeredOk.has_value(); }, BrowserControl::kPageLimitMs);
  disconnect(watch);
  return answered && *answeredOk;
}

bool frmFeedback::eventFilter(QObject* watched, QEvent* event) {
  if (IsLoaded() && watched == txtDesc_->viewport() && event->type() == QEvent::MouseButtonPress &&
      IsEmptyOrHint(Remark())) {
    txtDesc_->clear();
  } else if (IsLoaded() && watched == txtDesc_ && event->type() == QEvent::FocusOut) {
    // Only a move to another control of this window counts as leaving.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
        IsEmptyOrHint(Remark())) {
      SetDefaultValue();
    }
  }
  return SkinnedWindow::eventFilter(watched, event);
}

namespace {
frmFeedback* theFeedbackWindow = nullptr;
}

frmFeedback& FeedbackWindow() {
  if (!theFeedbackWindow) theFeedbackWindow = new frmFeedback;
  return *theFeedbackWindow;
}

void ReleaseFeedbackWindow() {
  delete theFeedbackWindow;
  theFeedbackWindow = nullptr;
}

}  // namespace vm
