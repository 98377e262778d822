#include "startup/Prompts.h"

#include "startup/AppState.h"

namespace vm {
namespace {

ScriptedPrompts& scriptedHost() {
  static ScriptedPrompts host;
  return host;
}

PromptHost*& currentHost() {
  static PromptHost* host = nullptr;
  return host;
}

}  // namespace

PromptHost& Prompts() {
  PromptHost* host = currentHost();
  return host ? *host : scriptedHost();
}

void SetPromptHost(PromptHost* host) { currentHost() = host; }

QString CancellingAnswer(const QString& buttons) {
  if (buttons == "OK_CANCEL") return "CANCEL";
  if (buttons == "YES_NO") return "NO";
  return "OK";
}

QString ScriptedPrompts::MessageBox(const QString& id, int, const QString& buttons,
                                    const QString&) {
  shown << id;
  details << App().wait.MessageDetailText;
  QString answer = answers.isEmpty() ? CancellingAnswer(buttons) : answers.takeFirst();
  App().wait.MessageDetailText.clear();
  App().wait.MessageBoxReply = answer;
  return answer;
}

void ScriptedPrompts::ProgressMsgBox(const QString& id, int, const QString&, const QString&) {
  progress << id;
  progressOpen = true;
  App().wait.MessageDetailText.clear();
}

void ScriptedPrompts::closeForm() {
  ++closed;
  progressOpen = false;
}

}  // namespace vm
