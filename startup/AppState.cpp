/*
 * Holds the shared state, built on first use.
 */
#include "startup/AppState.h"

namespace vm {

AppState& App() {
  static AppState state;
  return state;
}

// Assigns in place, so references from App() stay valid.
void ResetAppState() { App() = AppState(); }

}  // namespace vm
