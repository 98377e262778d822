/*
 * Stands in for the collocation look-up window and turns each call into one line of text, so that
 * a test can compare the order of the calls together with their arguments.
 */
#pragma once
#include <QStringList>

#include "checking/bar/CollocationLookup.h"

namespace vm::test {

// The collocation look-up window as the pop-up sees it: records each call.
class FakeLookup : public CollocationLookup {
 public:
  void PassEngineCheckWBank(const QString& query) override { calls << "lookup " + query; }
  void Show() override { calls << "show"; }
  void picTabs_Click(int index) override { calls << QString("tab %1").arg(index); }
  void SetKeyword(int box, const QString& text) override {
    // The text goes in last, so a %1 inside it is not taken for a marker.
    calls << QString("keyword %1 %2").arg(box).arg(text);
  }
  void SelectWordPartOfSpeech(int index) override { calls << QString("word %1").arg(index); }
  void SelectPartnerPartOfSpeech(int index) override { calls << QString("partner %1").arg(index); }

  QStringList calls;
};

}  // namespace vm::test
