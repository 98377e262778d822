/*
 * Connects list_, which decides what is listed and what the buttons do, with the browser page, the
 * file dialog and the layout window. A listing starts with WritePage; further rows of a long one
 * follow by timer, each tick asking list_ for a chunk that comes back through AddRows as a script
 * call. pageNumber_ and rowsOnTheWay_ tell which chunks the present page still has to answer for.
 */
#include "records/ui/frmSentences.h"

#include "platform/Files.h"
#include "records/SentenceListPage.h"
#include "records/ui/MainBarRecordsBar.h"
#include "records/ui/RecordWindows.h"
#include "records/ui/frmBindSelect.h"
#include "startup/AppState.h"
#include "startup/browser/PageScripts.h"
#include "startup/ui/WindowHelpers.h"
#include "startup/ui/browser/BrowserControl.h"

namespace vm {
namespace {

// The window opens this far below the centre of the screen.
constexpr double kBelowCentreTwips = 500;
// Pause between two chunks of a long list's later rows, so that the learner
// can scroll and click while they come in.
constexpr int kRowFeedIntervalMs = 5;

}  // namespace

frmSentences::frmSentences()
    : RecordListWindow(&App().windows.SentencesOpen, "sentences_background",
                       {"export", "delete", "analyse"}),
      dlgFile_(new QFileDialog(this)) {
  setObjectName("frmSentences");
  setWindowTitle(QStringLiteral(u"我的造句"));
  dlgFile_->setObjectName("dlgFile");
  dlgFile_->setAcceptMode(QFileDialog::AcceptSave);
  dlgFile_->setFileMode(QFileDialog::AnyFile);
  dlgFile_->setNameFilter(QStringLiteral("text file (*.txt)"));
  dlgFile_->setDefaultSuffix(QStringLiteral("txt"));
  // The list asks itself before it replaces a file (message 12).
  dlgFile_->setOption(QFileDialog::DontConfirmOverwrite, true);
  dlgFile_->setOption(QFileDialog::DontUseNativeDialog, true);
  rowFeeder_.setInterval(kRowFeedIntervalMs);
  connect(&rowFeeder_, &QTimer::timeout, this, [this] {
    // AddNextRows returns false when no more ticks are needed, which ends the feed.
    if (!list_.AddNextRows()) rowFeeder_.stop();
  });
  connect(webHtml(), &BrowserControl::PseudoUrlClicked, this,
          [this](const QString& url, bool fromTrustedOrigin) {
            if (fromTrustedOrigin) RunClick([this, url] { list_.PageCommand(url); });
          });
}

frmSentences::~frmSentences() = default;

void frmSentences::Form_Load() {
  LoadFrame();
  SetTopTwips(this, TopTwips(this) + kBelowCentreTwips);
  BeginStandardFadeIn();
}

void frmSentences::ShowDaySentences(const QString& mode, const QString& dates) {
  // A list closing on the screen starts afresh rather than vanish later.
  if (FadingOut()) Unload();
  // Loading comes before filling because an unload resets list_: done afterwards, it would wipe
  // the new listing.
  if (!IsLoaded()) Form_Load();
  list_.ShowDaySentences(mode, dates);
}

void frmSentences::ShowWindow() {
  if (FadingOut()) Unload();
  if (!IsLoaded()) Form_Load();
  show();
  raise();
  activateWindow();
}

void frmSentences::picButtons_Click(int index) { list_.picButtons_Click(index); }

void frmSentences::closeForm() {
  RecordListWindow::closeForm();
  App().windows.SentencesOpen = false;
}

void frmSentences::WritePage(const QString& html) {
  rowFeeder_.stop();
  // Rows handed to the page replaced go with it: the new page answers for
  // none of them.
  ++pageNumber_;
  rowsOnTheWay_ = 0;
  WriteListPage(html);
}

void frmSentences::AddRows(int listing, const QString& rowsHtml) {
  // The rows go in with the last arg call, so a percent sign in a sentence is not taken for a
  // place marker. A page without addSentenceRows yields false instead of a script error.
  const QString script =
      QStringLiteral("(function(){return window.addSentenceRows?addSentenceRows(%1,%2):false;})()")
          .arg(listing)
          .arg(JsStringLiteral(rowsHtml));
  ++rowsOnTheWay_;
  // The answer comes later, perhaps after the page was replaced, so it carries the page number of
  // its sending. With two chunks out on page 4, WritePage moves to page 5 and sets the count to 0;
  // both late answers still carry 4 and are passed over, where counting them would give -2.
  webHtml()->page()->runJavaScript(script, [this, page = pageNumber_](const QVariant&) {
    if (page == pageNumber_) --rowsOnTheWay_;
  });
}

std::optional<QList<CheckedRow>> frmSentences::CheckedRows() { return ReadCheckedRows(); }

// Built from list_ and not from the page, with row numbers from 1: the entry at index 2 becomes
// row 3.
std::optional<QList<CheckedRow>> frmSentences::ListedRows() const {
  QList<CheckedRow> rows;
  const QList<ListedSentence>& listed = list_.Rows();
  rows.reserve(listed.size());
  for (qsizetype i = 0; i < listed.size(); ++i)
    rows.append({static_cast<int>(i) + 1, listed[i].sid});
  return rows;
}

void frmSentences::SetChecked(int n, bool checked) { SetRowChecked(n, checked); }

void frmSentences::ClearTicks() { ClearRowTicks(); }

QString frmSentences::AskExportLayout() { return BindSelectWindow().ShowModal(); }

// An empty result means that no file was chosen. The folder is set anew for each export, so one
// picked earlier is not kept.
QString frmSentences::AskExportFile() {
  dlgFile_->setDirectory(LearnerDocumentsFolder());
  if (dlgFile_->exec() != QDialog::Accepted) return QString();
  const QStringList files = dlgFile_->selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

RecordsBar& frmSentences::Bar() { return RecordWindowsBar(); }

void frmSentences::OnUnload() {
  // Stopped first, so that no tick asks for rows once the list has been reset.
  rowFeeder_.stop();
  RecordListWindow::OnUnload();
  list_.Reset();
}

}  // namespace vm
