#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "essay/EssayBarView.h"
#include "essay/EssayWindowView.h"

namespace vm::test {

// The essay window as the essay check sees it; records what was done to it.
class FakeEssayWindow : public EssayWindowView {
 public:
  struct Style {
    int start;
    int length;
    quint32 rgb;
    bool marked;
  };
  struct Report {
    QString essayId;
    bool review;
  };

  QString EssayText() const override { return text; }
  void SetEssayText(const QString& value) override { text = value; }
  void StyleEssayText(int start, int length, quint32 rgb, bool marked) override {
    styles << Style{start, length, rgb, marked};
  }
  void FocusEssayInput() override { calls << "FOCUS"; }
  void Park() override { calls << "PARK"; }
  void CenterForm() override {
    if (calls.isEmpty() || calls.last() != "CENTER") calls << "CENTER";
  }
  void picButtonsResetImage() override { calls << "RESET"; }
  void ShowLayout(Layout value) override { layouts << value; }
  int MainBarLeft() const override { return mainBarLeft; }
  void ShowEssayResultHtml(const QString& essayId, bool review) override {
    reports << Report{essayId, review};
  }

  QString text;
  int mainBarLeft = 12345;
  QList<Style> styles;
  QStringList calls;  // park, centre (repeats folded), reset, focus in order
  QList<Layout> layouts;
  QList<Report> reports;
};

// The main bar as the essay check sees it.
class FakeEssayBar : public EssayBarView {
 public:
  void SetBarLeft(int value) override { lefts << value; }
  void ShowCorrection(const QString& sentence) override { corrections << sentence; }
  void ShowInterruptItem(bool show) override { interruptItem << show; }
  void ClearInput() override { ++cleared; }

  QList<int> lefts;
  QStringList corrections;
  QList<bool> interruptItem;
  int cleared = 0;
};

}  // namespace vm::test
