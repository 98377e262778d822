#pragma once
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>

#include "startup/Prompts.h"
#include "startup/ui/ProgressStrip.h"
#include "startup/ui/SkinnedWindow.h"

namespace vm {

// The program's one message window, in two modes: the modal message box with
// its answer buttons, and the modeless wait box with a moving highlight,
// above all windows. It is the prompt host of the window-free services
// (Install), so every MessageBox, ProgressMsgBox and closeForm of the program
// reaches this window.
class MessageWindow : public SkinnedWindow, public PromptHost {
  Q_OBJECT
 public:
  // Created on first use; lives for the program's life.
  static MessageWindow& Instance();
  // Makes this window the prompt host of the program.
  static void Install();

  // Shows message `id` modally and returns the answer ("OK", "CANCEL", "YES",
  // "NO"), also left in MessageBoxReply. It always answers: a box closed by
  // the window manager or by Escape, or one that cannot be shown, gives the
  // cancelling answer of its button set. A box asked for while another one
  // waits for its answer is shown after that one has closed.
  QString MessageBox(const QString& id, int icon, const QString& buttons,
                     const QString& captionKind) override;
  // Shows the wait box with the wait text of `id` and returns at once; a wait
  // box already shown changes its text in place. Asked for while a message
  // box is open, it appears when that box has closed (unless closeForm came
  // first).
  void ProgressMsgBox(const QString& id, int icon, const QString& buttons,
                      const QString& captionKind) override;
  // Removes the wait box at once. No effect while no box is shown, and none
  // on an open message box, which only its own buttons close. The window manager's
  // close does not end a wait box: only its caller's closeForm does.
  void closeForm() override;

  bool ProgressMode() const { return progressMode_; }
  // The text as the box shows it (leading line breaks and detail line in,
  // CR LF as line ends).
  QString ShownText() const { return shownText_; }

  // For window tests: the next message boxes answer themselves with these
  // answers, in order, as soon as they are shown (an answer the box has no
  // button for gives its cancelling answer).
  static void QueueNextAnswer(const QString& answer);
  static void ClearNextAnswers();

 signals:
  // A message box has just been shown (its answer not given yet).
  void MessageBoxShown(const QString& id);
  // A wait box has just been shown, or has changed its text to that of `id`.
  void WaitBoxShown(const QString& id);

 protected:
  void OnUnload() override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  MessageWindow();
  // One shown message box: its button set and the answer given.
  struct Session {
    QString buttons;
    QString reply;
    bool closed = false;
  };
  struct PendingWait {
    QString id;
    int icon = 0;
    QString captionKind;
  };

  void place();
  // The title word of the box, shown in its title strip and given to the
  // window list (the program's name when the box has none).
  void setCaption(const QString& title);
  void showText(const QString& text, int icon);
  // Sizes the label to its text and the box around it.
  void fitToText();
  int buttonTop() const;
  void answer(const QString& reply);
  QPushButton* button(const QString& name) const;

  QLabel* icon_;
  QLabel* caption_;
  QLabel* message_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* yes_;
  QPushButton* no_;
  ProgressStrip* progress_;

  bool progressMode_ = false;
  Session* session_ = nullptr;  // the message box on the screen
  QString shownText_;
  int grownBy_ = 0;  // pixels the box is taller than its design for its text
  std::optional<PendingWait> pendingWait_;
};

}  // namespace vm
