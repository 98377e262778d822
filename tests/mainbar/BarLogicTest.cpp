#include <gtest/gtest.h>

#include <QList>

#include "checking/bar/MainBarFade.h"
#include "checking/bar/MainBarLayout.h"

namespace vm {
namespace {

// Runs the bar's fade from `alpha` until its timer stops; the opacities it
// gave the window, and whether it ended the program.
struct FadeRun {
  QList<int> applied;
  int last = 0;
  bool ended = false;
};
FadeRun runFade(int16_t alpha, int16_t step, int16_t transformValue) {
  FadeRun run;
  for (int tick = 0; tick < 1000; ++tick) {
    const MainBarFadeTick result = AdvanceMainBarFade(alpha, step, transformValue);
    alpha = result.alpha;
    if (result.apply) run.applied << result.alpha;
    if (result.endProgram) run.ended = true;
    if (result.stopTimer) break;
  }
  run.last = alpha;
  return run;
}

TEST(MainBarFadeTest, FadeInStopsAtTheChosenOpacityAndOnlyTheFadeOutEndsTheProgram) {
  const FadeRun in245 = runFade(0, kMainBarFadeInStep, 245);
  ASSERT_EQ(in245.applied.size(), 25);  // 10, 20, ..., 240, then 245
  EXPECT_EQ(in245.applied.front(), 10);
  EXPECT_EQ(in245.applied[23], 240);
  EXPECT_EQ(in245.applied.back(), 245);
  EXPECT_FALSE(in245.ended);

  const FadeRun in240 = runFade(0, kMainBarFadeInStep, 240);
  EXPECT_EQ(in240.applied.size(), 24);
  EXPECT_EQ(in240.last, 240);

  // The settings slider raised the live opacity above the chosen one: the
  // fade-out still runs down to 0 and ends the program.
  const FadeRun out = runFade(250, kMainBarFadeOutStep, 240);
  EXPECT_TRUE(out.ended);
  EXPECT_EQ(out.last, 0);
  EXPECT_EQ(out.applied.size(), 24);  // 240 ... 10; the window is gone at 0
  EXPECT_EQ(out.applied.front(), 240);

  // A chosen opacity of 0 (a hand-edited file) never ends the program.
  const FadeRun toZero = runFade(0, kMainBarFadeInStep, 0);
  EXPECT_FALSE(toZero.ended);
  EXPECT_EQ(toZero.last, 0);
}

TEST(MainBarLayoutTest, BarSitsAtTheRightEdgeCentredForItsExtendedHeight) {
  const BarPlace place = MainBarPlace(1024 * 15, 768 * 15, 533 * 15, 145 * 15);
  EXPECT_DOUBLE_EQ(place.left, (1024 - 533) * 15);
  EXPECT_DOUBLE_EQ(place.top, (768 - 145) * 15 / 2.0);
}

TEST(MainBarLayoutTest, MouseOnTheLeftOrTopEdgeCountsAsOutside) {
  const QRect bar(100, 200, 533, 145);
  struct Case {
    QPoint mouse;
    bool inside;
  };
  const Case cases[] = {
      {{101, 201}, true},  {{632, 344}, true},  {{100, 250}, false}, {{300, 200}, false},
      {{633, 250}, false}, {{300, 345}, false}, {{99, 250}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MouseInsideBar(bar, c.mouse), c.inside) << c.mouse.x() << "," << c.mouse.y();
  }
}

}  // namespace
}  // namespace vm
