#pragma once
#include <functional>

namespace vm {

// Runs the event loop until `done` returns true, so that windows, timers and
// network replies keep being served while a caller waits. It blocks in the
// event loop between events (a short timer wakes it), never spins.
// With limitMs >= 0 it gives up after that many milliseconds.
// Returns true when `done` held, false when the limit ran out.
bool WaitUntil(const std::function<bool()>& done, int limitMs = -1);

// Makes the innermost running WaitUntil test its condition at once instead
// of after its next short sleep. Safe from any thread: a transfer that ends
// on a worker thread calls it so that its waiter goes on without delay.
void WakeWaits();

// Lets the pending events run once (the "let window messages run" step).
void LetEventsRun();

// Waits `ms` milliseconds while events keep running.
void PauseWithEvents(int ms);

}  // namespace vm
