#include "updater/ui/UpdateWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include "platform/WaitUntil.h"
#include "startup/skin/Twips.h"
#include "updater/ui/UpdatePictures.h"

namespace vm {
namespace {

constexpr int kWidth = 381;  // pixels, the background picture's size
constexpr int kHeight = 188;
constexpr int kFlashWidthTwips = 81 * kTwipsPerPixel;
constexpr int kFlashStartTwips = -48 * kTwipsPerPixel;
constexpr int kTrackWidthTwips = 350 * kTwipsPerPixel;
constexpr int kFlashIntervalMs = 30;

QLabel* label(QWidget* parent, const char* name, const QRect& place, const QFont& font,
              const QColor& colour) {
  auto* control = new QLabel(parent);
  control->setObjectName(QLatin1String(name));
  control->setGeometry(place);
  control->setFont(font);
  QPalette palette = control->palette();
  palette.setColor(QPalette::WindowText, colour);
  control->setPalette(palette);
  return control;
}

QFont arial9() {
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(9);
  return font;
}

QRect availableScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// Texts keep their CR LF line ends; a box shows each as one line break.
QString shownText(const QString& text) {
  QString shown = text;
  return shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

UpdateWindow::UpdateWindow(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmDownload"));
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  imgCaptionBG_ = new QLabel(this);
  imgCaptionBG_->setObjectName(QStringLiteral("imgCaptionBG"));
  imgCaptionBG_->setPixmap(UpdateBackgroundPicture());
  imgCaptionBG_->setGeometry(0, 0, kWidth, kHeight);

  lblStatus_ = label(this, "lblStatus", QRect(14, 80, 349, 16), arial9(), Qt::gray);
  QFont courier(QStringLiteral("Courier New"));
  courier.setPointSizeF(14.25);
  courier.setBold(true);
  lblPercent_ =
      label(this, "lblPercent", QRect(323, 80, 44, 22), courier, QColor(0xc0, 0xc0, 0xc0));
  lblPercent_->setText(QStringLiteral("000%"));

  picProgress_ = new QLabel(this);
  picProgress_->setObjectName(QStringLiteral("picProgress"));
  picProgress_->setPixmap(UpdateTrackPicture());
  picProgress_->setGeometry(15, 108, 350, 15);
  picProgressInner_ = new QLabel(picProgress_);
  picProgressInner_->setObjectName(QStringLiteral("picProgressInner"));
  picProgressInner_->setPixmap(UpdateInnerPicture());
  picProgressInner_->setGeometry(1, 1, 348, 13);
  imgProgressFlash_ = new QLabel(picProgressInner_);
  imgProgressFlash_->setObjectName(QStringLiteral("imgProgressFlash"));
  imgProgressFlash_->setPixmap(UpdateFlashPicture());
  imgProgressFlash_->setGeometry(-48, 0, 81, 13);
  flashLeftTwips_ = kFlashStartTwips;

  lblCaption_ = label(this, "lblCaption", QRect(16, 164, 185, 16), arial9(), QColor(0, 0x80, 0x80));
  lblVer_ = label(this, "lblVer", QRect(248, 162, 125, 16), arial9(), Qt::gray);
  lblVer_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  // The log of every status line lies outside the visible area.
  lstStatus_ = new QListWidget(this);
  lstStatus_->setObjectName(QStringLiteral("lstStatus"));
  lstStatus_->setGeometry(536, 160, 119, 77);
  connect(lstStatus_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // Every logged step stays ticked.
    if (item->checkState() != Qt::Checked) item->setCheckState(Qt::Checked);
  });

  // The transparent surface above the background drags the window.
  imgCaption_ = new QWidget(this);
  imgCaption_->setObjectName(QStringLiteral("imgCaption"));
  imgCaption_->setGeometry(0, 0, kWidth, 187);
  imgCaption_->installEventFilter(this);

  tmrProgressFlash_.setInterval(kFlashIntervalMs);
  connect(&tmrProgressFlash_, &QTimer::timeout, this, &UpdateWindow::moveFlash);
}

void UpdateWindow::Load(const UpdaterValues& values) {
  setFixedSize(kWidth, kHeight);
  const QString caption = values.ProductDisplayName + QStringLiteral("線上更新");
  lblCaption_->setText(caption);
  setWindowTitle(caption);
  const QRect screen = availableScreen();
  move(screen.x() + static_cast<int>((screen.width() - kWidth) / 1.5),
       screen.y() + static_cast<int>((screen.height() - kHeight) / 1.5));
  lblPercent_->clear();
  picProgressInner_->hide();
  lstStatus_->clear();
  lblVer_->setText(QStringLiteral(VELMORA_UPDATER_VERSION));
  LetEventsRun();
  show();
}

void UpdateWindow::StatusLine(const QString& text) {
  lblStatus_->setText(text);
  LetEventsRun();
  auto* item = new QListWidgetItem(text, lstStatus_);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Checked);
  lstStatus_->setCurrentItem(item);
}

QStringList UpdateWindow::StatusLog() const {
  QStringList lines;
  for (int i = 0; i < lstStatus_->count(); ++i) lines << lstStatus_->item(i)->text();
  return lines;
}

bool UpdateWindow::AllStatusTicked() const {
  for (int i = 0; i < lstStatus_->count(); ++i)
    if (lstStatus_->item(i)->checkState() != Qt::Checked) return false;
  return true;
}

void UpdateWindow::BeginDownloadDisplay() {
  picProgressInner_->resize(PixelsFromTwips(1), picProgressInner_->height());
  picProgressInner_->show();
  tmrProgressFlash_.start();
}

void UpdateWindow::EndDownloadDisplay() {
  tmrProgressFlash_.stop();
  flashLeftTwips_ = -kFlashWidthTwips;
  imgProgressFlash_->move(PixelsFromTwips(flashLeftTwips_), 0);
}

void UpdateWindow::ShowProgress(int percent, int innerWidthTwips) {
  picProgressInner_->resize(PixelsFromTwips(innerWidthTwips), picProgressInner_->height());
  lblPercent_->setText(QString::number(percent) + QChar('%'));
}

void UpdateWindow::moveFlash() {
  flashLeftTwips_ = NextFlashLeft(flashLeftTwips_, kTrackWidthTwips, kFlashWidthTwips);
  imgProgressFlash_->move(PixelsFromTwips(flashLeftTwips_), 0);
}

void UpdateWindow::ShowBox(const UpdateBox& box) {
  const bool information = box.kind == UpdateBox::Kind::Information;
  QMessageBox message(information ? QMessageBox::Information : QMessageBox::Warning, box.title,
                      shownText(box.text), QMessageBox::Ok, this);
  // The "軟體更新" boxes stand above every window, as the update window does.
  if (information) message.setWindowFlag(Qt::WindowStaysOnTopHint);
  message.setWindowModality(Qt::ApplicationModal);
  message.exec();
}

void UpdateWindow::Park() {
  // Also hidden: a window manager that keeps windows on the screen would
  // bring a window that is only moved away back into view.
  shownBeforeParking_ = isVisible();
  hide();
  move(PixelsFromTwips(kParkedLeftTwips), y());
  LetEventsRun();
}

void UpdateWindow::ComeBackCentred() {
  const QRect screen = availableScreen();
  move(screen.x() + (screen.width() - width()) / 2, y());
  if (shownBeforeParking_) show();
  shownBeforeParking_ = false;
  LetEventsRun();
}

void UpdateWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && cancel_) {
    cancel_();
    return;
  }
  QWidget::keyPressEvent(event);
}

// The window stays until the run ends the program; closing it only asks the
// download to stop.
void UpdateWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (cancel_) cancel_();
}

bool UpdateWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == imgCaption_ && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && windowHandle()) {
    windowHandle()->startSystemMove();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vm
