/*
 * Builds the essay list window and carries out what its logic object, list_, asks of it. Clicks
 * and page links go to list_, which works back on the window through the EssayCollectView
 * overrides. Which rows are ticked is kept in the page's own check boxes, so CheckedRows,
 * ChangeRowBoxes and UncheckRow go through the browser control each time. ShowWindow loads the
 * window when needed; closing goes from closeForm through the fade to OnFadedOut and Unload, and
 * OnUnload empties list, markers and page for the next load.
 */
#include "essay/ui/frmEssayCollect.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMouseEvent>

#include "account/WaitTickTimer.h"
#include "essay/EssayListPage.h"
#include "essay/ui/TopicsArt.h"
#include "platform/Files.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/browser/PageScripts.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/SkinPictures.h"
#include "startup/ui/WindowHelpers.h"
#include "startup/ui/browser/BrowserControl.h"

namespace vm {
namespace {

QPixmap picture(const QString& name) { return ArtPixmap(TopicsArtPictures(), name); }

// A label that reports a left click (the markers and their captions).
class ClickLabel : public QLabel {
 public:
  ClickLabel(QWidget* parent, std::function<void()> clicked)
      : QLabel(parent), clicked_(std::move(clicked)) {}

 protected:
  // Acts on release, and only when the pointer is still inside the label, so a press released
  // elsewhere does nothing.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
      clicked_();
  }

 private:
  std::function<void()> clicked_;
};

// A script over the rows' check boxes ("chk" + n).
QString rowBoxesScript(const QString& body) {
  // The body runs once per matching box, with the box in the variable "box". The wrapping function
  // keeps boxes and i out of the page's global names.
  return "(function(){var boxes=document.querySelectorAll(\"input[type=checkbox][id^='chk']\");"
         "for(var i=0;i<boxes.length;i++){var box=boxes[i];" +
         body + "}return true;})()";
}

}  // namespace

// list_ receives this window as its view before any control below exists, so the constructor of
// EssayCollect must not call the view.
frmEssayCollect::frmEssayCollect()
    : SkinnedWindow(&App().windows.EssayCollectOpen), list_(*this, SyncWaitTimer()) {
  setObjectName("frmEssayCollect");
  setWindowTitle(QStringLiteral(u"我的短文"));
  SetBackground(picture("collect_background"));
  webHtml_ = new BrowserControl(this);
  webHtml_->setObjectName("webHtml");
  PlaceTwips(webHtml_, 120, 540, 8775, 6855);
  connect(webHtml_, &BrowserControl::PseudoUrlClicked, this,
          [this](const QString& url, bool trusted) { list_.HandleLink(url, trusted); });
  // A status text change tells that the pointer is over the page, so the buttons can drop their
  // "over" pictures.
  connect(webHtml_, &BrowserControl::StatusTextChanged, this, [this] { picButtonsResetImage(); });

  // Left edges in twips; at 96 dots per inch a pixel is 15 twips, so 2130 is 142 pixels.
  const std::array<double, 3> lefts{2130, 4530, 6990};
  for (int i = 0; i < 3; ++i) {
    picButtons_[i] =
        new SkinButton(Background(), picture(TopicsButtonPictureName("collect", i, "off")),
                       picture(TopicsButtonPictureName("collect", i, "over")),
                       picture(TopicsButtonPictureName("collect", i, "on")));
    picButtons_[i]->setObjectName(QString("picButtons%1").arg(i));
    PlaceTwips(picButtons_[i], lefts[i], 7830, 1605, 510);
    connect(picButtons_[i], &SkinButton::clicked, this, [this, i] { list_.picButtons_Click(i); });
  }
  // 分析 (check again) exists but nothing shows it.
  picButtons_[2]->hide();

  QWidget* picFrames = new QWidget(Background());
  picFrames->setObjectName("picFrames1");
  picFrames->setStyleSheet(QStringLiteral("background: #585858;"));
  PlaceTwips(picFrames, 240, 7680, 1035, 675);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(15);
  const std::array<QString, 2> captions{QStringLiteral("全選"), QStringLiteral("反選")};
  for (int i = 0; i < 2; ++i) {
    // Marker and caption of a row share this one action. It captures i by value because it runs
    // long after the loop has ended.
    const auto click = [this, i] { list_.picSelectAll_Click(i); };
    picSelectAll_[i] = new ClickLabel(picFrames, click);
    picSelectAll_[i]->setObjectName(QString("picSelectAll%1").arg(i));
    picSelectAll_[i]->setPixmap(picture("collect_check0"));
    // The rows lie 300 twips apart: the markers' tops are at 60 and 360, the captions' at 15 and
    // 315, inside the frame's height of 675.
    PlaceTwips(picSelectAll_[i], 60, 60 + i * 300, 195, 195);
    lblSelectAll_[i] = new ClickLabel(picFrames, click);
    lblSelectAll_[i]->setObjectName(QString("lblSelectAll%1").arg(i));
    lblSelectAll_[i]->setText(captions[i]);
    lblSelectAll_[i]->setFont(font);
    lblSelectAll_[i]->setStyleSheet(QStringLiteral("color: #FFCC00; background: transparent;"));
    PlaceTwips(lblSelectAll_[i], 330, 15 + i * 300, 675, 285);
  }

  imgClose_ = AddCloseButton(8430, 75);
  imgClose_->setToolTip(QStringLiteral("關閉"));

  // Fires once, a second after StartMessageTimer; starting it again while it runs begins the
  // second anew.
  tmrMessage_.setSingleShot(true);
  tmrMessage_.setInterval(1000);
  connect(&tmrMessage_, &QTimer::timeout, this, [this] { list_.tmrMessage_Timer(); });
}

frmEssayCollect::~frmEssayCollect() = default;

void frmEssayCollect::Form_Load() {
  MarkLoaded();
  SetMouseIconHand();
  CenterForm(this);
  // Reads the place CenterForm has just set and shifts the window 500 twips down from it, so the
  // centring must come first.
  MoveTwips(this, LeftTwips(this), TopTwips(this) + 500);
  BeginStandardFadeIn();
}

void frmEssayCollect::SetMouseIconHand() {
  SetHandCursor(imgClose_);
  for (SkinButton* button : picButtons_) SetHandCursor(button);
  for (QLabel* label : lblSelectAll_) SetHandCursor(label);
  for (QLabel* marker : picSelectAll_) SetHandCursor(marker);
}

void frmEssayCollect::imgClose_Click() { closeForm(); }

// The open flag is cleared here and not in OnFadedOut, so other code already sees the list as
// closed during the fade.
void frmEssayCollect::closeForm() {
  StartFadeOut();
  App().windows.EssayCollectOpen = false;
}

void frmEssayCollect::ShowWindow() {
  if (!IsLoaded()) Form_Load();
  show();
  raise();
  activateWindow();
}

void frmEssayCollect::BlankPage() { webHtml_->Navigate(QStringLiteral("about:blank")); }

void frmEssayCollect::WritePage(const QString& html) { webHtml_->WritePage(html); }

// Turns box ids back into row numbers: "chk12" gives 12, while "chkAll" is no number and is
// dropped, as is a number outside 1 to RowCount. Each pair holds the row number and the box's
// value. A failed read gives an empty list, which callers cannot tell from no row ticked.
QList<QPair<int, QString>> frmEssayCollect::CheckedRows() {
  QList<QPair<int, QString>> rows;
  for (const PageField& box :
       webHtml_->ReadCheckedBoxes(QStringLiteral("chk")).value_or(QList<PageField>())) {
    bool number = false;
    const int n = box.id.mid(3).toInt(&number);
    if (number && n >= 1 && n <= list_.RowCount()) rows << qMakePair(n, box.value);
  }
  return rows;
}

std::optional<QString> frmEssayCollect::RowText(int n) {
  return webHtml_->ReadValue(EssayListTextId(n));
}

// Inverting flips each box by itself, so ticked, clear, ticked becomes clear, ticked, clear. A
// change that is neither CheckAll nor UncheckAll counts as inverting.
void frmEssayCollect::ChangeRowBoxes(RowBoxChange change) {
  const char* body = change == RowBoxChange::CheckAll     ? "box.checked=true;"
                     : change == RowBoxChange::UncheckAll ? "box.checked=false;"
                                                          : "box.checked=!box.checked;";
  webHtml_->RunScriptAndWait(rowBoxesScript(QLatin1String(body)));
}

// A row without a box is passed over: getElementById then gives null, and setting a property on it
// would raise a script error.
void frmEssayCollect::UncheckRow(int n) {
  webHtml_->RunScriptAndWait("(function(){var box=document.getElementById(" +
                             JsStringLiteral(EssayListCheckBoxId(n)) +
                             ");if(box)box.checked=false;return true;})()");
}

// Changes only the two pictures, not the row boxes. Both are set on every call, so the caller must
// give the full state.
void frmEssayCollect::ShowMarkers(bool selectAll, bool invert) {
  picSelectAll_[0]->setPixmap(picture(selectAll ? "collect_check1" : "collect_check0"));
  picSelectAll_[1]->setPixmap(picture(invert ? "collect_check1" : "collect_check0"));
}

// Returns an empty string when the learner cancels. A name without a suffix gets one, so "essays"
// becomes "essays.txt" while "essays.doc" stays. The dialog does not ask before an existing file
// is chosen, so the caller receives such a name like any other.
QString frmEssayCollect::AskExportFileName() {
  QString path = QFileDialog::getSaveFileName(this, QString(), LearnerDocumentsFolder(),
                                              QStringLiteral("text file (*.txt)"), nullptr,
                                              QFileDialog::DontConfirmOverwrite);
  if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += ".txt";
  return path;
}

void frmEssayCollect::StartMessageTimer() { tmrMessage_.start(); }

void frmEssayCollect::picButtonsResetImage() {
  imgClose_->ResetImage();
  for (SkinButton* button : picButtons_) button->ResetImage();
}

// Skips the fade and with it OnFadedOut, so list_.CloseSteps does not run on this path.
void frmEssayCollect::UnloadAtOnce() { Unload(); }

// CloseSteps has to run before Unload, while list_ still holds its state; OnUnload resets it.
void frmEssayCollect::OnFadedOut() {
  list_.CloseSteps();
  Unload();
}

// The timer stops first, so that no late tmrMessage_Timer call reaches a list that has been reset.
void frmEssayCollect::OnUnload() {
  tmrMessage_.stop();
  list_.Reset();
  ShowMarkers(false, false);
  webHtml_->Navigate(QStringLiteral("about:blank"));
}

}  // namespace vm
