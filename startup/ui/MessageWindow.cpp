#include "startup/ui/MessageWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/MessageTable.h"
#include "startup/skin/MessageLayout.h"
#include "startup/skin/Twips.h"
#include "startup/ui/MainBarWindow.h"
#include "startup/ui/SkinPictures.h"
#include "startup/ui/WindowHelpers.h"

namespace vm {
namespace {

// Layout in twips.
constexpr double kWindowWidth = 6300;
constexpr double kMessageTop = 540;
constexpr double kMessageHeight = 1455;
constexpr double kButtonTop = 2040;
// The row of the background picture's body that is repeated where the box
// grows for a long text.
constexpr int kBackgroundGrowRow = 100;
constexpr double kButtonWidth = 1335;
constexpr double kButtonHeight = 375;

QStringList& nextAnswers() {
  static QStringList answers;
  return answers;
}

QFont arialFont(double points) {
  QFont font;
  font.setFamilies({"Arial", "Liberation Sans", "Noto Sans CJK TC"});
  font.setPointSizeF(points);
  return font;
}

// The picture with `extra` copies of one row put in at `row`.
QPixmap grownPicture(const QPixmap& picture, int row, int extra) {
  if (extra <= 0) return picture;
  QPixmap grown(picture.width(), picture.height() + extra);
  grown.fill(Qt::transparent);
  QPainter p(&grown);
  p.drawPixmap(0, 0, picture, 0, 0, picture.width(), row);
  p.drawPixmap(QRect(0, row, picture.width(), extra), picture, QRect(0, row, picture.width(), 1));
  p.drawPixmap(0, row + extra, picture, 0, row, picture.width(), picture.height() - row);
  return grown;
}

QPixmap iconPicture(int icon) {
  if (icon == 0 || icon == 1) return SkinPicture("icon_exclamation");
  if (icon == 2) return SkinPicture("icon_question");
  return {};
}

}  // namespace

MessageWindow& MessageWindow::Instance() {
  static MessageWindow* window = new MessageWindow;
  return *window;
}

void MessageWindow::Install() { SetPromptHost(&Instance()); }

void MessageWindow::QueueNextAnswer(const QString& answer) { nextAnswers() << answer; }

void MessageWindow::ClearNextAnswers() { nextAnswers().clear(); }

MessageWindow::MessageWindow() : SkinnedWindow(nullptr, Qt::Dialog) {
  setObjectName("frmMessage");
  SetBackground(SkinPicture("message_background"));
  QWidget* bg = Background();

  icon_ = new QLabel(bg);
  icon_->setObjectName("imgIcon");
  PlaceTwips(icon_, 270, 0, 465, 450);
  icon_->setAlignment(Qt::AlignCenter);

  caption_ = new QLabel(bg);
  caption_->setObjectName("lblCaption");
  caption_->setFont(arialFont(11.25));
  caption_->setStyleSheet("color: rgb(255, 204, 0);");
  // Wider than the design's 885 twips: four Chinese characters at this size
  // need a little more room with the fonts found here.
  PlaceTwips(caption_, 870, 90, 3000, 255);

  message_ = new QLabel(bg);
  message_->setObjectName("lblMessage");
  message_->setFont(arialFont(11.25));
  message_->setStyleSheet("color: black;");
  message_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  message_->setWordWrap(true);
  message_->setTextFormat(Qt::PlainText);
  PlaceTwips(message_, 210, kMessageTop, 5835, kMessageHeight);

  auto makeButton = [&](const char* name, const char* reply) {
    auto* b = new QPushButton(bg);
    b->setObjectName(name);
    b->setProperty("answer", QString(reply));
    b->setFont(arialFont(9));
    b->resize(PixelSize(kButtonWidth, kButtonHeight));
    b->hide();
    connect(b, &QPushButton::clicked, this, [this, reply] { answer(reply); });
    return b;
  };
  ok_ = makeButton("cmdOK", "OK");
  cancel_ = makeButton("cmdCancel", "CANCEL");
  yes_ = makeButton("cmdYes", "YES");
  no_ = makeButton("cmdNo", "NO");
  setTabOrder(ok_, cancel_);
  setTabOrder(cancel_, yes_);
  setTabOrder(yes_, no_);

  progress_ =
      new ProgressStrip(bg, "wait", QRectF(510, kButtonTop, 5250, 225), QRectF(10, 15, 5220, 195));
  progress_->hide();
}

QPushButton* MessageWindow::button(const QString& name) const {
  if (name == "cmdCancel") return cancel_;
  if (name == "cmdYes") return yes_;
  if (name == "cmdNo") return no_;
  return ok_;
}

void MessageWindow::place() {
  TwipsPosition at = MessageBoxPosition(ScreenWidthTwips(), ScreenHeightTwips(), WidthTwips(this),
                                        HeightTwips(this));
  MoveTwips(this, at.left, at.top);
}

void MessageWindow::setCaption(const QString& title) {
  caption_->setText(title);
  setWindowTitle(title.isEmpty() ? QStringLiteral("Velmora") : title);
}

void MessageWindow::showText(const QString& text, int icon) {
  shownText_ = ArrangeMessageText(text, App().wait.MessageDetailText);
  App().wait.MessageDetailText.clear();
  message_->setText(QString(shownText_).replace("\r\n", "\n"));
  icon_->setPixmap(iconPicture(icon));
  fitToText();
}

void MessageWindow::fitToText() {
  // The label's design height holds the message table's texts only in a
  // font with small line spacing; the Chinese faces found here space their
  // lines wider. The label takes the height its text needs at its width, as
  // the font lays it out, and the box grows by as much below the text: the
  // buttons and the wait bar move down with it.
  const int designHeight = PixelsFromTwips(kMessageHeight);
  const int grow = std::max(0, message_->heightForWidth(message_->width()) - designHeight);
  if (grow == grownBy_) return;
  grownBy_ = grow;
  message_->resize(message_->width(), designHeight + grow);
  SetBackground(grownPicture(SkinPicture("message_background"), kBackgroundGrowRow, grow));
  progress_->move(progress_->x(), buttonTop());
  for (QPushButton* b : {ok_, cancel_, yes_, no_}) b->move(b->x(), buttonTop());
}

int MessageWindow::buttonTop() const { return PixelsFromTwips(kButtonTop) + grownBy_; }

QString MessageWindow::MessageBox(const QString& id, int icon, const QString& buttons,
                                  const QString& captionKind) {
  // Without a widget application there is no box to show; the caller still
  // gets an answer.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    App().wait.MessageBoxReply = CancellingAnswer(buttons);
    return App().wait.MessageBoxReply;
  }
  // One message box at a time: a box asked for while another one waits for
  // its answer (from a timer running inside that wait) comes after it.
  WaitUntil([this] { return session_ == nullptr; });

  // A wait box (or a box still fading out) goes at once; a wait that keeps
  // its box shows it again when it next waits long.
  if (progressMode_ && isVisible()) App().wait.SlowRequestBoxUp = false;
  Unload();
  LetEventsRun();
  WaitUntil([this] { return session_ == nullptr; });
  Session session;
  session.buttons = buttons;
  session_ = &session;

  progressMode_ = false;
  App().wait.MessageBoxReply.clear();
  for (QPushButton* b : {ok_, cancel_, yes_, no_}) b->hide();
  progress_->hide();
  ok_->setText(QString::fromUtf16(kOkCaption));
  cancel_->setText(CancelCaption(id));
  yes_->setText(QString::fromUtf16(kYesCaption));
  no_->setText(QString::fromUtf16(kNoCaption));
  setCaption(MessageBoxTitle(captionKind));
  showText(MessageText(id), icon);
  place();
  QPushButton* first = nullptr;
  for (const PlacedButton& placed : PlaceMessageButtons(buttons, kWindowWidth, kButtonWidth)) {
    QPushButton* b = button(placed.name);
    b->move(PixelsFromTwips(placed.left), buttonTop());
    b->show();
    if (!first) first = b;
  }

  // With the bar always on top, the bar would cover the box: it moves to sit
  // right above the box while the box is open.
  QWidget* bar = MainBarWindow();
  bool barMoved = App().account.alwaysOnTop == "1" && App().windows.MainOpen && bar;
  double barTop = 0;
  if (barMoved) {
    barTop = TopTwips(bar);
    SetTopTwips(bar, TopTwips(this) - HeightTwips(bar));
  }

  setWindowFlag(Qt::WindowStaysOnTopHint, false);
  setWindowModality(Qt::ApplicationModal);
  MarkLoaded();
  BeginFadeIn(kBoxTargetOpacity);
  show();
  raise();
  activateWindow();
  first->setFocus();
  emit MessageBoxShown(id);
  if (!nextAnswers().isEmpty()) {
    QString scripted = nextAnswers().takeFirst();
    QTimer::singleShot(0, this, [this, scripted] { answer(scripted); });
  }

  WaitUntil([&session] { return session.closed; });

  if (barMoved) SetTopTwips(bar, barTop);
  QString reply = session.reply.isEmpty() ? CancellingAnswer(buttons) : session.reply;
  App().wait.MessageBoxReply = reply;
  if (pendingWait_ && !session_) {
    PendingWait wait = *pendingWait_;
    pendingWait_.reset();
    ProgressMsgBox(wait.id, wait.icon, QString(), wait.captionKind);
    App().wait.MessageBoxReply = reply;
  }
  return reply;
}

void MessageWindow::answer(const QString& reply) {
  // The first answer counts; a second click while the box fades out is not
  // taken. An answer the box offers no button for is its cancelling answer.
  if (!session_ || !session_->reply.isEmpty()) return;
  bool offered = false;
  for (QPushButton* b : {ok_, cancel_, yes_, no_})
    if (!b->isHidden() && b->property("answer").toString() == reply) offered = true;
  session_->reply = offered ? reply : CancellingAnswer(session_->buttons);
  App().wait.MessageBoxReply = session_->reply;
  StartFadeOut();
}

void MessageWindow::ProgressMsgBox(const QString& id, int icon, const QString&,
                                   const QString& captionKind) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    App().wait.MessageBoxReply = "OK";
    return;
  }
  if (session_) {
    // The open message box keeps the window and its answer.
    pendingWait_ = PendingWait{id, icon, captionKind};
    return;
  }
  progressMode_ = true;
  App().wait.MessageBoxReply.clear();
  for (QPushButton* b : {ok_, cancel_, yes_, no_}) b->hide();
  progress_->show();
  setCaption(ProgressBoxTitle(captionKind));
  showText(WaitText(id), icon);
  if (!isVisible()) {
    place();
    setWindowModality(Qt::NonModal);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    MarkLoaded();
    show();
  }
  // The wait box stands at 240 at once; a wait box asked for while the last
  // one fades out stays up, as its caller closes it after the work.
  StandAt(kBoxTargetOpacity);
  raise();
  progress_->Start();
  App().wait.MessageBoxReply = "OK";
  emit WaitBoxShown(id);
}

void MessageWindow::closeForm() {
  pendingWait_.reset();
  if (session_ || !isVisible()) return;
  // No fade: the caller's work after its wait often holds the thread (rows
  // stored, the result page loaded), and a box left fading would stand half
  // drawn, as a dark patch, until the thread is free again.
  Unload();
}

void MessageWindow::OnUnload() {
  if (session_) {
    session_->closed = true;
    session_ = nullptr;
  }
  progress_->Stop();
}

void MessageWindow::closeEvent(QCloseEvent* event) {
  // Closed by the window manager: a message box answers its cancelling
  // answer through its fade. A wait box stays: its wait goes on, and without
  // it nothing on the screen would say so; its caller closes it.
  event->ignore();
  if (session_) answer(CancellingAnswer(session_->buttons));
}

void MessageWindow::keyPressEvent(QKeyEvent* event) {
  if (progressMode_) return QWidget::keyPressEvent(event);
  if (event->key() == Qt::Key_Escape && session_)
    return answer(CancellingAnswer(session_->buttons));
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget())) return focused->click();
  }
  QWidget::keyPressEvent(event);
}

}  // namespace vm
