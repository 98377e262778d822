/*
 * Turns byte counts into a percentage and a bar width, refusing counts that make no sense.
 */
#include "updater/ProgressDisplay.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace vm {
namespace {

// Rounds to the nearest whole number, halves to even.
int roundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

std::optional<ProgressDisplay> ComputeProgress(long long received, long long total,
                                               int trackTwips) {
  if (total <= 0 || received < 0 || received > total) return std::nullopt;
  // nearbyint follows the thread's current rounding mode, so it is set first.
  std::fesetround(FE_TONEAREST);
  ProgressDisplay display;
  display.percent = roundHalfEven(static_cast<double>(received) / total * 100.0);
  const int width = roundHalfEven(static_cast<double>(trackTwips) / total * received);
  // At the default track of 5250 a finished download computes 5250 and is capped at 5220.
  display.innerWidthTwips = std::min(width, trackTwips - kProgressInnerMarginTwips);
  return display;
}

}  // namespace vm
