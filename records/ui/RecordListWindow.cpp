/*
 * Builds the list window and keeps its select boxes, the rows' ticks in the page and the learner's
 * clicks in step. Button and select-box clicks pass through RunClick, which runs them one at a
 * time because a click may wait for the page. Changing or reading ticks first calls CompleteRows,
 * so that rows held back are included. After a select-all the ticked rows can come from the
 * program's own list; otherwise the page is asked.
 */
#include "records/ui/RecordListWindow.h"

#include <QMouseEvent>

#include "records/ListPage.h"
#include "records/ui/SentencesArt.h"
#include "records/ui/SentencesLayout.h"
#include "records/ui/SentencesPictures.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/WindowHelpers.h"
#include "startup/ui/browser/BrowserControl.h"

namespace vm {
namespace {

// 1440 twips to the inch divided by 96 pixels gives 15.
constexpr double kTwips = 15;  // per pixel at 96 dots per inch
constexpr int kMessageDelayMs = 1000;

QPixmap checkPicture(bool checked) {
  return SentencesPicture(checked ? "records_check_on" : "records_check_off");
}

// Ticks, unticks or inverts the boxes "chk" 1 to `count` of the page.
QString rowsScript(SelectAllBoxes::RowChange change, int count) {
  // The text put to the right of "e.checked=". For an invert over 3 rows the script runs
  // e.checked=!e.checked on chk1, chk2 and chk3, passing over a box that does not exist.
  const char* value = change == SelectAllBoxes::RowChange::CheckAll     ? "true"
                      : change == SelectAllBoxes::RowChange::UncheckAll ? "false"
                                                                        : "!e.checked";
  return QStringLiteral(
             "(function(){for(var n=1;n<=%1;n++){var e=document.getElementById('chk'+n);"
             "if(e)e.checked=%2;}return true;})()")
      .arg(count)
      .arg(QLatin1String(value));
}

}  // namespace

RecordListWindow::RecordListWindow(bool* openFlag, const QString& backgroundName,
                                   const QStringList& buttonKeys)
    : SkinnedWindow(openFlag) {
  SetBackground(SentencesPicture(backgroundName));
  QWidget* bg = Background();

  webHtml_ = new BrowserControl(bg);
  webHtml_->setObjectName("webHtml");
  webHtml_->setGeometry(records::kListPage);

  // Buttons are laid out from the right, so the last key's button ends at kButtonsRight and each
  // earlier one ends kButtonGap before its neighbour, whatever the picture widths.
  int right = records::kButtonsRight;
  for (qsizetype i = buttonKeys.size() - 1; i >= 0; --i) {
    const QString& key = buttonKeys[i];
    auto* button = new SkinButton(bg, SentencesPicture(RecordButtonPictureName(key, "off")),
                                  SentencesPicture(RecordButtonPictureName(key, "over")),
                                  SentencesPicture(RecordButtonPictureName(key, "on")));
    button->setObjectName(QStringLiteral("picButtons%1").arg(i));
    right -= button->width();
    button->move(right, records::kButtonsTop);
    right -= records::kButtonGap;
    // The loop runs backwards; prepending keeps picButtons_[i] in line with buttonKeys[i] and with
    // the index passed to picButtons_Click.
    picButtons_.prepend(button);
  }
  for (int i = 0; i < picButtons_.size(); ++i)
    connect(picButtons_[i], &SkinButton::clicked, this,
            [this, i] { RunClick([this, i] { picButtons_Click(i); }); });

  const QString captions[2] = {QStringLiteral(u"全選"), QStringLiteral(u"反選")};
  QFont captionFont(QStringLiteral("新細明體"));
  captionFont.setPixelSize(15);
  for (int i = 0; i < 2; ++i) {
    // One picture serves all three button states, so hovering or pressing does not look like a
    // tick; ShowSelectBoxes swaps in the real state.
    picSelectAll_[i] =
        new SkinButton(bg, checkPicture(false), checkPicture(false), checkPicture(false));
    picSelectAll_[i]->setObjectName(QStringLiteral("picSelectAll%1").arg(i));
    picSelectAll_[i]->move(records::kSelectLeft[i], records::kSelectTop);
    connect(picSelectAll_[i], &SkinButton::clicked, this,
            [this, i] { RunClick([this, i] { picSelectAll_Click(i); }); });
    lblSelectAll_[i] = new QLabel(captions[i], bg);
    lblSelectAll_[i]->setObjectName(QStringLiteral("lblSelectAll%1").arg(i));
    lblSelectAll_[i]->setFont(captionFont);
    lblSelectAll_[i]->setStyleSheet("color: #FFFFFF;");
    lblSelectAll_[i]->setGeometry(records::kSelectLeft[i] + records::kCheckSide + 4,
                                  records::kSelectTop - 2, records::kSelectCaptionWidth,
                                  records::kCheckSide + 4);
    SetHandCursor(lblSelectAll_[i]);
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release.
    lblSelectAll_[i]->installEventFilter(this);
  }

  // The page tells of a box the learner ticked or unticked by hand.
  connect(webHtml_, &BrowserControl::PseudoUrlClicked, this,
          [this](const QString& url, bool fromTrustedOrigin) {
            if (fromTrustedOrigin) PageCommand(url);
          });

  imgClose_ = AddCloseButton(records::kCloseLeft * kTwips, records::kCloseTop * kTwips);
  imgClose_->setToolTip(QStringLiteral(u"關閉"));

  tmrMessage_.setSingleShot(true);
  tmrMessage_.setInterval(kMessageDelayMs);
  connect(&tmrMessage_, &QTimer::timeout, this, [this] { tmrMessage_Timer(); });
}

RecordListWindow::~RecordListWindow() = default;

void RecordListWindow::LoadFrame() {
  MarkLoaded();
  ShowSelectBoxes();
  CenterForm(this);
}

void RecordListWindow::WriteListPage(const QString& html) {
  // The select-all belonged to the page being replaced; without this, ReadCheckedRows could report
  // every row of the new page as ticked.
  everyRowTicked_ = false;
  webHtml_->WritePage(html);
}

void RecordListWindow::PageCommand(const QString& url) {
  // Once a box is changed by hand the listed rows no longer equal the ticked ones, so the next
  // read must ask the page.
  if (url == QLatin1String(kRowTickedCommand)) everyRowTicked_ = false;
}

std::optional<QList<CheckedRow>> RecordListWindow::ReadCheckedRows() {
  // Must come before both ways of reading, since either may depend on the remaining rows.
  CompleteRows();
  if (everyRowTicked_) {
    if (std::optional<QList<CheckedRow>> rows = ListedRows()) return rows;
  }
  const std::optional<QList<PageField>> boxes = webHtml_->ReadCheckedBoxes(QStringLiteral("chk"));
  // No answer is kept apart from an empty list, which means that no row is ticked.
  if (!boxes) return std::nullopt;
  QList<CheckedRow> rows;
  const int count = ListRowCount();
  for (const PageField& box : *boxes) {
    bool isNumber = false;
    // Skips the three letters of "chk", so "chk12" gives row 12.
    const int n = box.id.mid(3).toInt(&isNumber);
    // Comparing the whole name also drops an id such as "chk012", which parses to 12 but is not
    // that row's box name; rows beyond the count are dropped too.
    if (isNumber && n >= 1 && n <= count && box.id == CheckBoxName(n)) rows.append({n, box.value});
  }
  return rows;
}

void RecordListWindow::SetRowChecked(int n, bool checked) {
  // Cleared even when ticking: from here on the page alone knows which rows are ticked.
  everyRowTicked_ = false;
  CompleteRows();
  webHtml_->RunScriptAndWait(
      QStringLiteral("(function(){var e=document.getElementById('chk%1');if(e)e.checked=%2;"
                     "return true;})()")
          .arg(n)
          .arg(checked ? QLatin1String("true") : QLatin1String("false")));
}

void RecordListWindow::ClearRowTicks() {
  everyRowTicked_ = false;
  // The select boxes are reset as well, so the next click on select-all ticks the rows instead of
  // unticking them.
  selectBoxes_.Reset();
  ShowSelectBoxes();
  webHtml_->RunScriptAndWait(rowsScript(SelectAllBoxes::RowChange::UncheckAll, ListRowCount()));
}

void RecordListWindow::RunClick(const std::function<void()>& click) {
  // A click can arrive while another is still inside its wait, as events keep running there. It is
  // queued and returns at once; the outer call runs it later, along with clicks added while the
  // queue is being emptied.
  if (clickRunning_) {
    waitingClicks_.append(click);
    return;
  }
  clickRunning_ = true;
  click();
  while (!waitingClicks_.isEmpty() && IsLoaded()) waitingClicks_.takeFirst()();
  // If a click unloaded the window, the loop stops early and the clicks left over are dropped.
  waitingClicks_.clear();
  clickRunning_ = false;
}

void RecordListWindow::picSelectAll_Click(int index) {
  const SelectAllBoxes::RowChange change = selectBoxes_.Click(index);
  // The box is redrawn before the rows change, because ChangeRows may wait for the page.
  ShowSelectBoxes();
  ChangeRows(change);
}

void RecordListWindow::ChangeRows(SelectAllBoxes::RowChange change) {
  if (change == SelectAllBoxes::RowChange::None) return;
  // Set before the waits below, so that a box changed by hand during them can still clear it. An
  // invert or untick clears it, since the program keeps no tick for each row.
  everyRowTicked_ = change == SelectAllBoxes::RowChange::CheckAll;
  // The script reaches only boxes already in the page, so the remaining rows must be put in first.
  CompleteRows();
  webHtml_->RunScriptAndWait(rowsScript(change, ListRowCount()));
}

void RecordListWindow::ShowSelectBoxes() {
  for (int i = 0; i < 2; ++i) {
    const QPixmap picture = checkPicture(selectBoxes_.Checked(i));
    picSelectAll_[i]->SetPictures(picture, picture, picture);
  }
}

bool RecordListWindow::eventFilter(QObject* watched, QEvent* event) {
  // A click on a caption is a click on its box.
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    for (int i = 0; i < 2; ++i) {
      if (watched == lblSelectAll_[i]) {
        // Goes through the same queue as the box itself, so caption and button clicks keep their
        // order.
        RunClick([this, i] { picSelectAll_Click(i); });
        return true;
      }
    }
  }
  return SkinnedWindow::eventFilter(watched, event);
}

void RecordListWindow::OnUnload() {
  // Keeps a pending message timer from calling tmrMessage_Timer after the window has closed.
  tmrMessage_.stop();
  // Clicks waiting for a list that closes have nothing left to act on.
  waitingClicks_.clear();
  selectBoxes_.Reset();
  ShowSelectBoxes();
  for (SkinButton* button : picButtons_) button->ResetImage();
  // A list of years of records holds a great deal of the browser engine's
  // memory; closed, it gives all of it back.
  webHtml_->Release();
}

}  // namespace vm
