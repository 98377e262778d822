#pragma once
#include <cstdint>

namespace vm {

// The main bar's own fade (tmrTransparentForm, every 10 ms): the live opacity
// FormAlphaMax moves by AlphaStep per tick; the fade-in stops at the chosen
// opacity (transformValue), and the fade-out that reaches 0 ends the program.
inline constexpr int kMainBarFadeTickMs = 10;
inline constexpr int16_t kMainBarFadeInStep = 10;
inline constexpr int16_t kMainBarFadeOutStep = -10;

struct MainBarFadeTick {
  int16_t alpha = 0;        // the new FormAlphaMax
  bool stopTimer = false;   // the fade is over
  bool apply = false;       // give `alpha` to the window
  bool endProgram = false;  // the fade-out reached 0: unload every window, end
};

// One tick from `alpha` with `step`. Only a falling opacity ends the program;
// a fade-in never does, whatever the chosen opacity holds.
MainBarFadeTick AdvanceMainBarFade(int16_t alpha, int16_t step, int16_t transformValue);

}  // namespace vm
