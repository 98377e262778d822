#include "startup/skin/WordBankQuery.h"

#include "platform/Cp950.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"

namespace vm {
namespace {

WordBankInput*& installedInput() {
  static WordBankInput* input = nullptr;
  return input;
}

WordBankLookup*& installedLookup() {
  static WordBankLookup* lookup = nullptr;
  return lookup;
}

QString trimBlanks(const QString& text) {
  qsizetype first = 0, last = text.size();
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == ' ') --last;
  return text.mid(first, last - first);
}

QString selectionStep() {
  QString selection = installedInput() ? trimBlanks(installedInput()->SelectedText()) : QString();
  if (selection.isEmpty()) return {};
  for (QChar c : selection)
    if (IsDoubleByteChar(c)) return {};
  if (WordBankLookup* lookup = installedLookup()) {
    bool oneWord = !selection.contains(' ');
    lookup->SetFreeword(1, selection);
    if (oneWord) {
      lookup->SetKeyword(0, selection);
      lookup->SetKeyword(1, selection);
    }
    lookup->SwitchTab(oneWord ? 2 : 1);
  }
  LetEventsRun();
  LetEventsRun();
  return selection;
}

QString chineseStep(const QString& text) {
  qsizetype start = 0;
  while (start < text.size() && !IsDoubleByteChar(text[start])) ++start;
  qsizetype end = start;
  while (end < text.size() && IsDoubleByteChar(text[end])) ++end;
  QString run = text.mid(start, end - start);
  if (!run.isEmpty() && installedLookup()) installedLookup()->SetFreeword(0, run);
  return run;
}

}  // namespace

void SetWordBankInput(WordBankInput* input) { installedInput() = input; }
void SetWordBankLookup(WordBankLookup* lookup) { installedLookup() = lookup; }

bool IsDoubleByteChar(QChar c) { return ToCp950(QString(c)).size() >= 2; }

QString PrepareWordBankQuery(const QString& mode, const QString& text) {
  QString answer;
  if (mode.isEmpty()) answer = selectionStep();
  if ((mode.isEmpty() || mode == "CHECK_CHINESE") && App().windows.InputStyleOn)
    answer = chineseStep(text);
  if (installedInput()) installedInput()->ClearSelection();
  return answer;
}

}  // namespace vm
