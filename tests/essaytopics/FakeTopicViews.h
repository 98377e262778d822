#pragma once
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include "essay/EssayCollect.h"
#include "essay/TopicChooser.h"

namespace vm::test {

// The topic chooser's window as a record of what the logic asked of it.
class FakeTopicView : public TopicChooserView {
 public:
  void BlankPage(TopicPage) override {}
  void WritePage(TopicPage page, const QString& html) override { pages[page] = html; }
  void ShowButtonsAfterBuild() override {}
  void ShowPageLayout(TopicPage page) override { inView = page; }
  void SetPageHidden(TopicPage page, bool hidden) override {
    events << QString("%1 %2").arg(hidden ? "hide" : "show").arg(int(page));
  }
  void MoveOutOfView() override { events << "out of view"; }
  void closeForm() override { events << "closeForm"; }
  void picButtonsResetImage() override {}

  QMap<TopicPage, QString> pages;
  TopicPage inView = TopicPage::Assignments;
  QStringList events;
};

// The essay list's window: its page, the rows the learner ticked and the
// texts of the rows.
class FakeCollectView : public EssayCollectView {
 public:
  void ShowWindow() override { shown = true; }
  void BlankPage() override {}
  void WritePage(const QString& html) override { page = html; }
  QList<QPair<int, QString>> CheckedRows() override { return checked; }
  std::optional<QString> RowText(int n) override {
    return texts.contains(n) ? std::optional<QString>(texts[n]) : std::nullopt;
  }
  void ChangeRowBoxes(RowBoxChange change) override { boxChanges << change; }
  void UncheckRow(int n) override { unchecked << n; }
  void ShowMarkers(bool selectAll, bool invert) override { markers = {selectAll, invert}; }
  QString AskExportFileName() override { return exportPath; }
  void StartMessageTimer() override { messageTimerStarted = true; }
  void picButtonsResetImage() override {}
  void UnloadAtOnce() override { unloaded = true; }

  bool shown = false;
  QString page;
  QList<QPair<int, QString>> checked;
  QMap<int, QString> texts;
  QList<RowBoxChange> boxChanges;
  QList<int> unchecked;
  QPair<bool, bool> markers{false, false};
  QString exportPath;
  bool messageTimerStarted = false;
  bool unloaded = false;
};

}  // namespace vm::test
