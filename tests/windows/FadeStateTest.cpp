#include <gtest/gtest.h>

#include <QList>

#include "startup/skin/FadeState.h"

namespace vm {
namespace {

struct FadeRun {
  QList<int> applied;
  bool reachedTarget = false;
  bool fadedOut = false;
};

// Ticks until the fade stops; `closeAfter` ticks into it the window is closed.
FadeRun RunFade(FadeState& fade, int closeAfter = -1, int closeStep = kFadeOutStep) {
  FadeRun run;
  for (int tick = 0; tick < 5000; ++tick) {
    if (tick == closeAfter) fade.StartFadeOut(closeStep);
    if (!fade.running()) break;
    FadeState::Tick t = fade.Advance();
    if (t.apply) run.applied << t.opacity;
    run.reachedTarget |= t.reachedTarget;
    run.fadedOut |= t.fadedOut;
  }
  return run;
}

QList<int> Steps(int from, int to, int step) {
  QList<int> values;
  for (int v = from; step > 0 ? v <= to : v >= to; v += step) values << v;
  return values;
}

struct FadeCase {
  const char* name;
  int target;
  int step;
  int closeAfter;
  int closeStep;
  QList<int> applied;
  bool fadedOut;
};

void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }

class FadeSequence : public ::testing::TestWithParam<FadeCase> {};

TEST_P(FadeSequence, AppliesTheOpacitiesOfTheSequence) {
  const FadeCase& c = GetParam();
  FadeState fade;
  fade.StartFadeIn(c.target, c.step);
  FadeRun run = RunFade(fade, c.closeAfter, c.closeStep);
  EXPECT_EQ(run.applied, c.applied);
  EXPECT_EQ(run.fadedOut, c.fadedOut);
  EXPECT_FALSE(fade.running());
  EXPECT_EQ(fade.current(), c.fadedOut ? 0 : c.target);
}

INSTANTIATE_TEST_SUITE_P(
    Skin, FadeSequence,
    ::testing::Values(
        // 30, 60 ... 210, then 240 at the eighth tick.
        FadeCase{"BoxToTarget240", 240, 30, -1, -20, Steps(30, 240, 30), false},
        // A window opened while the main bar is at 50 stops at 50.
        FadeCase{"ToMainBarsOpacityOfTheMoment", 50, 30, -1, -20, {30, 50}, false},
        // In and out: from 240 down by 20, the twelfth tick unloads without a
        // last opacity.
        FadeCase{"InThenOutFrom240", 240, 30, 8, -20, Steps(30, 240, 30) + Steps(220, 20, -20),
                 true},
        // A close during the fade-in falls from where the opacity stood.
        FadeCase{"CloseDuringFadeIn", 240, 30, 3, -20, {30, 60, 90, 70, 50, 30, 10}, true},
        // The main bar: +10 up to transformValue 245.
        FadeCase{"MainBarTo245", 245, 10, -1, -10, Steps(10, 240, 10) + QList<int>{245}, false},
        // A target of 0 (the main bar's very first tick) stops the fade
        // without closing the window.
        FadeCase{"TargetZeroKeepsWindow", 0, 30, -1, -20, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Fade, FadeOutFromAboveTheTargetRunsDownToZero) {
  FadeState fade;
  fade.StartFadeIn(240, 10);
  fade.SetCurrent(250);  // the settings slider raised the bar meanwhile
  fade.StartFadeOut(-10);
  FadeRun run = RunFade(fade);
  EXPECT_EQ(run.applied, Steps(240, 10, -10));
  EXPECT_TRUE(run.fadedOut);
}

TEST(Fade, HandEditedTargetNearTheLimitDoesNotWrap) {
  FadeState fade;
  fade.StartFadeIn(32767, 30);
  FadeRun run = RunFade(fade);
  EXPECT_TRUE(run.reachedTarget);
  EXPECT_EQ(run.applied.last(), 32767);
  for (int v : run.applied) EXPECT_GT(v, 0);
}

TEST(Fade, OpacityIsClampedWhenApplied) {
  const std::pair<int, int> cases[] = {{-5, 0}, {0, 0}, {240, 240}, {255, 255}, {300, 255}};
  for (auto [stored, applied] : cases) EXPECT_EQ(ClampOpacity(stored), applied) << stored;
}

}  // namespace
}  // namespace vm
