#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "startup/ui/SkinnedWindow.h"

namespace vm {

class SkinButton;

// The old-account login: before the records of an older account are
// imported, the learner types that account's number and password, and the
// server checks them. A successful check makes the older account SyncPno and
// closes the dialog at once; Cancel and the close picture fade it out. The
// dialog keeps nothing once it has closed.
class frmSyncLogin : public SkinnedWindow {
  Q_OBJECT
 public:
  frmSyncLogin();

  // Loads the dialog, shows it modally and returns once it has given its
  // answer: "OK" (SyncPno names the older account) or "CANCEL". The answer
  // is also left in MessageBoxReply.
  QString ShowModal();
  // The place, the fade-in to FormAlphaMax, both boxes emptied.
  void Form_Load();
  // 0 OK: the server's check; 1 Cancel.
  void cmdButtons_Click(int index);
  // The close picture cancels.
  void closeForm() override;

  QLineEdit* txtPno() const { return txtPno_; }
  QLineEdit* txtPass() const { return txtPass_; }
  QPushButton* cmdButtons(int index) const { return cmdButtons_[index]; }
  SkinButton* imgClose() const { return imgClose_; }
  QLabel* lblS(int index) const { return lblS_[index]; }
  QLabel* lblMessage(int index) const { return lblMessage_[index]; }

 signals:
  // The dialog is up and waits for the learner.
  void Shown();

 protected:
  void OnUnload() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void answer(const QString& word);

  QLineEdit* txtPno_;
  QLineEdit* txtPass_;
  std::array<QPushButton*, 2> cmdButtons_{};
  std::array<QLabel*, 3> lblS_{};
  std::array<QLabel*, 3> lblMessage_{};
  SkinButton* imgClose_;
  QString answer_;
  bool waiting_ = false;
};

// The program's one old-account login, made on first use.
frmSyncLogin& SyncLoginWindow();

}  // namespace vm
