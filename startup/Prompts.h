#pragma once
#include <QString>
#include <QStringList>

namespace vm {

// What window-free services need of the message and progress boxes. The
// message window installs itself as the host at start-up; without a display
// (tests) a scripted host answers.
class PromptHost {
 public:
  virtual ~PromptHost() = default;
  // Shows message `id` modally and returns the learner's answer: "OK",
  // "CANCEL", "YES" or "NO" (never empty: a box closed by other means gives
  // the cancelling answer of its button set). Also left in MessageBoxReply.
  virtual QString MessageBox(const QString& id, int icon, const QString& buttons,
                             const QString& captionKind) = 0;
  // Shows the modeless wait box with the text of `id`; returns at once.
  virtual void ProgressMsgBox(const QString& id, int icon, const QString& buttons,
                              const QString& captionKind) = 0;
  // Removes the wait box.
  virtual void closeForm() = 0;
};

// The current host (never null: the scripted host until a window installs one).
PromptHost& Prompts();
void SetPromptHost(PromptHost* host);  // nullptr puts the scripted host back

// The scripted host used by tests: answers come from a queue; with the queue
// empty it answers the cancelling answer of the button set ("CANCEL" for
// "OK_CANCEL", "NO" for "YES_NO", "OK" for "OK"). It records every call.
class ScriptedPrompts : public PromptHost {
 public:
  QString MessageBox(const QString& id, int icon, const QString& buttons,
                     const QString& captionKind) override;
  void ProgressMsgBox(const QString& id, int icon, const QString& buttons,
                      const QString& captionKind) override;
  void closeForm() override;

  QStringList answers;     // next answers, taken from the front
  QStringList shown;       // ids of the message boxes shown, in order
  QStringList details;     // the line under each of them (MessageDetailText)
  QStringList progress;    // ids of the progress boxes shown, in order
  int closed = 0;          // how often the progress box was closed
  bool progressOpen = false;
};

// The answer that cancels a button set.
QString CancellingAnswer(const QString& buttons);

}  // namespace vm
