#pragma once
#include <functional>

namespace vm {

// Ends the program at once when the learner refuses to go on (no close
// procedure, nothing uploaded or deleted). Library code never ends the process
// itself: it calls EndProgramNow(), whose handler the application installs,
// and then returns to its caller with a failure.
using ProgramEndHandler = std::function<void()>;

// Installs the handler; an empty handler puts the default back, which asks
// the running application's event loop to end.
void SetProgramEndHandler(ProgramEndHandler handler);

void EndProgramNow();

}  // namespace vm
