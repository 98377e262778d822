/*
 * Computes one fade step from its arguments alone, so the caller has to keep the returned alpha
 * and pass it in again on the next tick.
 */
#include "checking/bar/MainBarFade.h"

#include <algorithm>

namespace vm {

MainBarFadeTick AdvanceMainBarFade(int16_t alpha, int16_t step, int16_t transformValue) {
  MainBarFadeTick tick;
  // The sum is formed in int so that it cannot wrap: 32760 + 10 is held at 32767.
  const int next = std::clamp(int(alpha) + int(step), int(INT16_MIN), int(INT16_MAX));
  tick.alpha = static_cast<int16_t>(next);
  if (step > 0 && tick.alpha >= transformValue) {
    tick.alpha = transformValue;
    tick.stopTimer = true;
  }
  if (step < 0 && tick.alpha <= 0) {
    tick.alpha = 0;
    tick.stopTimer = true;
    tick.endProgram = true;
    // Leaves apply false: from 10 with step -10 the program ends without the window being given
    // opacity 0.
    return tick;
  }
  tick.apply = true;
  return tick;
}

}  // namespace vm
