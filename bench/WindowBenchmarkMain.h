#pragma once
#include <functional>

namespace vm::bench {

// Runs `release` after every benchmark of the program has run, before the
// application object ends: windows holding browser pages go first, as when
// the program quits. Use as `const bool kReleased = ReleaseAtTheEnd([] { ... });`.
bool ReleaseAtTheEnd(std::function<void()> release);

}  // namespace vm::bench
