#pragma once
#include <QLabel>
#include <QTimer>
#include <array>

#include "essay/EssayCollect.h"
#include "startup/ui/SkinnedWindow.h"

namespace vm {

class BrowserControl;
class SkinButton;

// The essay list frmEssayCollect ("我的短文"): the learner's essays of one
// topic, newest first, in a page (webHtml) with a check box per row; the
// buttons 輸出 (export the ticked essays to a text file) and 刪除 (delete
// them; 分析 exists but stays hidden), and the markers 全選 / 反選. Its
// links open an essay's report, the teacher's review, and hand an essay in.
// The logic is the window-free EssayCollect; the window holds the controls.
class frmEssayCollect : public SkinnedWindow, public EssayCollectView {
  Q_OBJECT
 public:
  frmEssayCollect();
  ~frmEssayCollect() override;

  EssayCollect& List() { return list_; }
  void ShowEssayCollect(const QString& workId, const QString& mode) {
    list_.ShowEssayCollect(workId, mode);
  }
  void Form_Load();
  void SetMouseIconHand();
  // The close box: the fade-out, at whose end pending records are uploaded.
  void imgClose_Click();
  void closeForm() override;

  BrowserControl* webHtml() const { return webHtml_; }
  SkinButton* picButtons(int index) const { return picButtons_[index]; }
  QLabel* picSelectAll(int index) const { return picSelectAll_[index]; }
  QTimer& tmrMessage() { return tmrMessage_; }

  // EssayCollectView.
  void ShowWindow() override;
  void BlankPage() override;
  void WritePage(const QString& html) override;
  QList<QPair<int, QString>> CheckedRows() override;
  std::optional<QString> RowText(int n) override;
  void ChangeRowBoxes(RowBoxChange change) override;
  void UncheckRow(int n) override;
  void ShowMarkers(bool selectAll, bool invert) override;
  QString AskExportFileName() override;
  void StartMessageTimer() override;
  void picButtonsResetImage() override;
  void UnloadAtOnce() override;

 protected:
  void OnFadedOut() override;
  void OnUnload() override;

 private:
  EssayCollect list_;
  BrowserControl* webHtml_;
  SkinButton* imgClose_;
  std::array<SkinButton*, 3> picButtons_{};
  std::array<QLabel*, 2> picSelectAll_{};
  std::array<QLabel*, 2> lblSelectAll_{};
  QTimer tmrMessage_;
};

}  // namespace vm
