/*
 * Runs a window with two browser controls in the same place, one shown at a time by the tab
 * pictures above them. GoNavigate, GoPostPage and GoWritePage run Form_Load if the window is not
 * loaded, bring the tab forward, hand the page to its control and show the window. Command links
 * come back from the controls through SpecialFunctionProc, which may start the same path again.
 * Callers number the tabs 1 and 2, while selectedTab_ and picTabs_Click count from 0. Closing only
 * hides the window; Unload resets it, so that the next call runs Form_Load again.
 */
#include "startup/ui/browser/BrowserWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWebEngineHistory>
#include <cmath>

#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/TextUtils.h"
#include "startup/browser/BrowserCommand.h"
#include "startup/browser/BrowserLinks.h"
#include "startup/ui/WindowFront.h"
#include "startup/ui/browser/BrowserControl.h"
#include "startup/ui/browser/BrowserPictures.h"
#include "startup/ui/browser/ExternalBrowser.h"

namespace vm {
namespace {

// Sizes are kept in twips as the window was designed (15 twips are one
// pixel at 96 dots per inch).
constexpr int kTwipsPerPixel = 15;
// Rounds to the nearest pixel: 7000 twips are 466.67 and give 467, while a gap of 5 twips gives 0.
// Negative offsets work too: -180 gives -12.
int Px(int twips) { return static_cast<int>(std::lround(twips / double(kTwipsPerPixel))); }

constexpr int kInitialWidth = 14835;
constexpr int kInitialHeight = 9615;
constexpr int kBrowserMinWidth = 9000;
constexpr int kBrowserMinHeight = 7000;
constexpr int kPanelHeight = 465;
const QSize kTabSize(Px(2835), Px(405));
const QSize kButtonSize(Px(450), Px(345));
const QStringList kButtonTips = {QStringLiteral("上一頁"), QStringLiteral("下一頁"),
                                 QStringLiteral("用外部瀏覽器檢視本頁")};

}  // namespace

const QString& BrowserWindow::BaseCaption() {
  static const QString caption = QStringLiteral("Velmora 瀏覽器");
  return caption;
}

// Builds the widgets but loads no page. The strips, the browsers and the final button positions
// come from Form_Resize, which uses all these children, so they must exist before a resize event
// arrives.
BrowserWindow::BrowserWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmBrowser"));
  setWindowIcon(BrowserWindowIcon());
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  picPanel_ = new QWidget(this);
  picPanel_->setObjectName(QStringLiteral("picPanel"));
  picPanel_->setAutoFillBackground(true);
  QPalette panel = picPanel_->palette();
  panel.setColor(QPalette::Window, QColor(0xB4, 0xCF, 0xEC));
  picPanel_->setPalette(panel);

  for (int i = 0; i < 2; ++i) {
    picTabs_[i] = new QLabel(picPanel_);
    picTabs_[i]->setObjectName(QStringLiteral("picTabs%1").arg(i));
    picTabs_[i]->setPixmap(BrowserTabPicture(i, false, kTabSize));
    picTabs_[i]->setGeometry(Px(i == 0 ? 30 : 2880), 0, kTabSize.width(), kTabSize.height());
    // A QLabel has no click signal, so clicks on tabs and buttons are picked up in eventFilter.
    picTabs_[i]->installEventFilter(this);
  }
  imgTopline_ = new QLabel(picPanel_);
  // The picture is only 8 pixels wide and is stretched to the window's width; being one plain
  // colour, it does not show this.
  imgTopline_->setScaledContents(true);
  imgTopline_->setPixmap(BrowserToplinePicture(QSize(8, Px(45))));
  for (int i = 0; i < 3; ++i) {
    picBtns_[i] = new QLabel(picPanel_);
    picBtns_[i]->setObjectName(QStringLiteral("picBtns%1").arg(i));
    picBtns_[i]->setPixmap(BrowserButtonPicture(i, buttonActive_[i], kButtonSize));
    picBtns_[i]->resize(kButtonSize);
    picBtns_[i]->move(0, Px(30));
    picBtns_[i]->installEventFilter(this);
  }

  picPanelBottom_ = new QWidget(this);
  picPanelBottom_->setObjectName(QStringLiteral("picPanelBottom"));
  const QColor lineColours[2] = {QColor(0x80, 0x80, 0x80), QColor(0xE0, 0xE0, 0xE0)};
  for (int i = 0; i < 2; ++i) {
    linBtms_[i] = new QWidget(picPanelBottom_);
    linBtms_[i]->setAutoFillBackground(true);
    QPalette line = linBtms_[i]->palette();
    line.setColor(QPalette::Window, lineColours[i]);
    linBtms_[i]->setPalette(line);
  }
  image1_ = new QLabel(picPanelBottom_);
  image1_->setPixmap(BrowserStatusPicture(QSize(Px(390), Px(390))));
  image1_->setGeometry(Px(90), Px(60), Px(390), Px(390));
  lblStatus_ = new QLabel(picPanelBottom_);
  lblStatus_->setObjectName(QStringLiteral("lblStatus"));
  QPalette status = lblStatus_->palette();
  status.setColor(QPalette::WindowText, QColor(0x40, 0x40, 0x40));
  lblStatus_->setPalette(status);

  webMain_ = new BrowserControl(this);
  webMain_->setObjectName(QStringLiteral("webMain"));
  webOther_ = new BrowserControl(this);
  webOther_->setObjectName(QStringLiteral("webOther"));
  for (BrowserControl* control : {webMain_, webOther_}) {
    connect(control, &BrowserControl::PseudoUrlClicked, this,
            [this](const QString& url, bool trusted) {
              // Of the links the control hands over, only "cmd:" ones act here; a "rem:" link ends
              // without effect.
              if (url.startsWith(QLatin1String("cmd:"))) SpecialFunctionProc(url, trusted);
            });
    connect(control, &QWebEngineView::titleChanged, this,
            [this, control](const QString& title) { OnTitleChange(control, title); });
    connect(control, &BrowserControl::StatusTextChanged, lblStatus_, &QLabel::setText);
  }

  // At the minimum width of 600 pixels the back button starts at 491, still clear of the second
  // tab, which ends at 381.
  setMinimumSize(Px(kBrowserMinWidth), Px(kBrowserMinHeight));
  resize(Px(kInitialWidth), Px(kInitialHeight));
  setWindowTitle(BaseCaption());
}

BrowserWindow::~BrowserWindow() = default;

void BrowserWindow::SetEssayReportOpener(EssayReportOpener opener) {
  essayReportOpener_ = std::move(opener);
}

void BrowserWindow::Form_Load() {
  loaded_ = true;
  App().windows.BrowserOpen = true;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Centred on the whole primary screen: on one 1920 pixels wide, a window of 989 starts 465
    // pixels from its left edge.
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
  SetMouseIconHand();
  SetDefaultValue();
  setWindowTitle(BaseCaption());
  Form_Resize();
}

void BrowserWindow::SetMouseIconHand() {
  for (QLabel* tab : picTabs_) tab->setCursor(Qt::PointingHandCursor);
  for (QLabel* button : picBtns_) button->setCursor(Qt::PointingHandCursor);
}

void BrowserWindow::SetDefaultValue() {
  for (int i = 0; i < 3; ++i) picBtns_[i]->setToolTip(kButtonTips[i]);
  // Navigate returns at once, so on a first call the wanted page is requested right behind this
  // blank one.
  webMain_->Navigate(QStringLiteral("about:blank"));
  webOther_->Navigate(QStringLiteral("about:blank"));
}

// Any number but 1 or 2 gives null. The Go calls then load nothing and only show the window, and
// OnTitleChange, which passes 0 while no tab is selected, matches no control.
BrowserControl* BrowserWindow::TabControl(int tab) const {
  if (tab == 1) return webMain_;
  if (tab == 2) return webOther_;
  return nullptr;
}

void BrowserWindow::GoNavigate(const QString& url, int tab) {
  if (!loaded_) Form_Load();
  if (BrowserControl* control = TabControl(tab)) {
    picTabs_Click(tab - 1);
    control->Navigate(url);
    // Lit without asking the history; a click that finds nothing to go back to dims it again in
    // picBtns_Click.
    if (tab == 1) SetButtonActive(0, true);
  }
  ShowInFront();
}

void BrowserWindow::GoPostPage(const QString& url, const QByteArray& body, int tab) {
  if (!loaded_) Form_Load();
  if (BrowserControl* control = TabControl(tab)) {
    picTabs_Click(tab - 1);
    control->Post(url, body);
    if (tab == 1) SetButtonActive(0, true);
  }
  ShowInFront();
}

void BrowserWindow::GoWritePage(const QString& html, int tab) {
  if (!loaded_) Form_Load();
  if (BrowserControl* control = TabControl(tab)) {
    picTabs_Click(tab - 1);
    if (tab == 1) SetButtonActive(0, true);
    // Waits until the page has loaded or the control's default limit of 20 seconds has passed, so
    // the window normally comes to the front with its page in place. The result is not used: after
    // a timeout the window is shown all the same.
    control->WritePage(html);
  }
  ShowInFront();
}

// The vm:: is needed: inside the class, the member hides the free function of the same name.
void BrowserWindow::ShowInFront() { vm::ShowInFront(this); }

void BrowserWindow::SpecialFunctionProc(const QString& url, bool fromTrustedOrigin) {
  // Commands are only for the program's own pages and the pages of its
  // servers, never for a page, frame or window from elsewhere.
  if (!fromTrustedOrigin) return;
  const BrowserCommand command = ParseBrowserCommand(url);
  switch (command.kind) {
    case BrowserCommand::Kind::ShowEssay:
      // With no opener set, the command is dropped.
      if (essayReportOpener_) essayReportOpener_(command.argument, true);
      break;
    case BrowserCommand::Kind::TeacherReview:
      // Goes to tab 2, so the page in tab 1 stays as it was. The call goes through frmBrowser(),
      // the shared window, not through this object.
      BrowserGoNavigate(TeacherReviewAddress(command.argument), 2);
      break;
    case BrowserCommand::Kind::Assignment:
      BrowserGoNavigate(AssignmentPageAddress(command.argument), 1);
      break;
    case BrowserCommand::Kind::None:
      break;
  }
}

// Other indexes are ignored, so the selection stays valid. The three buttons show only with the
// first tab, because they act on webMain_ alone.
void BrowserWindow::picTabs_Click(int index) {
  if (index != 0 && index != 1) return;
  selectedTab_ = index;
  for (int i = 0; i < 2; ++i) picTabs_[i]->setPixmap(BrowserTabPicture(i, i == index, kTabSize));
  webMain_->setVisible(index == 0);
  webOther_->setVisible(index == 1);
  for (QLabel* button : picBtns_) button->setVisible(index == 0);
  BrowserControl* shown = TabControl(index + 1);
  // Title changes of a hidden tab are ignored, so the caption must be rebuilt when a tab comes
  // forward. selectedTab_ has to be set by then, or OnTitleChange would turn this call away too.
  OnTitleChange(shown, shown->title());
}

// Changes only the look. A dim button still takes clicks, since picBtns_Click asks the history
// itself.
void BrowserWindow::SetButtonActive(int index, bool active) {
  buttonActive_[index] = active;
  picBtns_[index]->setPixmap(BrowserButtonPicture(index, active, kButtonSize));
}

// The buttons' look is corrected click by click: a step in one direction lights the opposite
// button, as the page just left can be reached again, and a click that finds no page dims its own
// button.
void BrowserWindow::picBtns_Click(int index) {
  QWebEngineHistory* history = webMain_->history();
  switch (index) {
    case 0:
      if (history->canGoBack()) {
        history->back();
        SetButtonActive(1, true);
      } else {
        SetButtonActive(0, false);
      }
      break;
    case 1:
      if (history->canGoForward()) {
        history->forward();
        SetButtonActive(0, true);
      } else {
        SetButtonActive(1, false);
      }
      break;
    case 2:
      OpenInExternalBrowser(webMain_->LocationUrl());  // a refusal is ignored
      break;
    default:
      break;
  }
}

void BrowserWindow::OnTitleChange(BrowserControl* source, const QString& title) {
  // The caption follows the tab in front: a page loading in the other tab
  // (the blank page of a fresh load) must not replace it.
  if (source != TabControl(selectedTab_ + 1)) return;
  // The engine reports the address as the title of a page without one; the
  // caption then shows the window's own caption alone.
  const QUrl location = source->LocationUrl();
  // The address counts as no title in either spelling, QUrl's own or the one NavigationText gives.
  const bool untitled =
      title.isEmpty() || title == location.toString() || title == NavigationText(location);
  QString caption = BaseCaption();
  if (!untitled) caption = ToTraditionalChinese(title) + " - " + BaseCaption();
  if (App().env.ShowDetailMessage) caption += "(" + App().env.WebEngineRoot + ")";
  setWindowTitle(caption);
}

QString BrowserWindow::StatusText() const { return lblStatus_->text(); }

void BrowserWindow::Form_Resize() {
  // A minimised window keeps its last layout.
  if (isMinimized()) return;
  const int w = width();
  const int h = height();
  const int panelHeight = Px(kPanelHeight);
  picPanel_->setGeometry(0, 0, w, panelHeight);
  // Starts 12 pixels left of the window and is 13 wider, so it covers the full width. Its 3 pixels
  // from 28 on end exactly at the strip's lower edge, 31.
  imgTopline_->setGeometry(Px(-180), Px(420), w + Px(200), Px(45));
  // Placed from right to left, each button measured from the one before, so the order matters. In
  // a window 989 wide they land at 942, 910 and 880.
  picBtns_[2]->move(w - Px(700), Px(30));
  picBtns_[1]->move(picBtns_[2]->x() - picBtns_[1]->width() - Px(30), Px(30));
  picBtns_[0]->move(picBtns_[1]->x() - picBtns_[0]->width() - Px(5), Px(30));
  picPanelBottom_->setGeometry(0, h - panelHeight, w, panelHeight);
  linBtms_[0]->setGeometry(0, 0, w, 1);
  linBtms_[1]->setGeometry(0, Px(20), w, 1);
  lblStatus_->setGeometry(Px(600), Px(150), w - Px(600), Px(195));
  // The browsers fill the client area between the two strips.
  const int browserHeight = qMax(0, h - 2 * panelHeight);
  // Both controls get the same rectangle, as picTabs_Click shows only one of them. A window 641
  // high leaves them 579 between the two strips of 31.
  webMain_->setGeometry(0, panelHeight, w, browserHeight);
  webOther_->setGeometry(0, panelHeight, w, browserHeight);
}

void BrowserWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Form_Resize();
}

void BrowserWindow::closeEvent(QCloseEvent* event) {
  // Closing only hides: the pages and history of both tabs stay for the
  // next call.
  event->ignore();
  // loaded_ stays true, so the next Go call skips Form_Load, which would blank both tabs.
  // BrowserOpen also stays true while the window is hidden.
  hide();
}

// Acts when the left button is released over a watched label. The event is not consumed, so the
// label receives it as well.
bool BrowserWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    for (int i = 0; i < 2; ++i)
      if (watched == picTabs_[i]) picTabs_Click(i);
    for (int i = 0; i < 3; ++i)
      if (watched == picBtns_[i]) picBtns_Click(i);
  }
  return QWidget::eventFilter(watched, event);
}

void BrowserWindow::Unload() {
  hide();
  loaded_ = false;
  App().windows.BrowserOpen = false;
  // With no tab selected, OnTitleChange ignores the titles of the blank pages loaded below, and
  // the plain caption set at the end stays.
  selectedTab_ = -1;
  for (int i = 0; i < 2; ++i) picTabs_[i]->setPixmap(BrowserTabPicture(i, false, kTabSize));
  SetButtonActive(0, false);
  SetButtonActive(1, false);
  for (BrowserControl* control : {webMain_, webOther_}) {
    control->Navigate(QStringLiteral("about:blank"));
    control->history()->clear();
  }
  lblStatus_->clear();
  setWindowTitle(BaseCaption());
}

namespace {
BrowserWindow* theWindow = nullptr;
}  // namespace

// Makes the window on first use. ReleaseBrowserWindow deletes it, so a reference must not be kept
// across that call.
BrowserWindow& frmBrowser() {
  if (!theWindow) theWindow = new BrowserWindow;
  return *theWindow;
}

// Has to run before ReleaseBrowserProfile, which needs the pages gone first. Clearing the pointer
// lets a later frmBrowser() make a new window.
void ReleaseBrowserWindow() {
  delete theWindow;
  theWindow = nullptr;
}

void BrowserGoNavigate(const QString& url, int tab) { frmBrowser().GoNavigate(url, tab); }

}  // namespace vm
