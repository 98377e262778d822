#pragma once
#include "tests/checking/CheckingFixture.h"

namespace vm {
class frmMain;
}

namespace vm::test {

// The learner's world of the checking tests (scratch folders, exchange file,
// setup.set, an empty Velmora.mdb, scripted message boxes) with the real
// main bar, unloaded before and after every test, and the program's end
// recorded instead of carried out.
class MainBarTest : public CheckingTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static frmMain& Bar();
  // A script run in the page of a tab of the suggestion pop-up, its answer
  // as text; and the number of suggestion rows that page shows.
  static QString SuggestScript(int tab, const QString& script);
  static int SuggestRadios(int tab);
  // Loads the bar and waits until its fade-in has ended.
  void LoadBar();

  int programEnds_ = 0;
};

// How long a window test waits for what it expects.
inline constexpr int kLimitMs = 20000;

}  // namespace vm::test
