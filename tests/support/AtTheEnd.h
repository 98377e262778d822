#pragma once
#include <functional>

namespace vm::test {

// Runs `release` once every test of the program has run, before the
// application object ends: windows holding browser pages go first, as when
// the program quits. Use as `const bool kReleased = AtTheEnd([] { ... });`.
bool AtTheEnd(std::function<void()> release);

}  // namespace vm::test
