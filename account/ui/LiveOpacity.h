#pragma once

namespace vm {

// The settings slider's live opacity: applied, in order, to each window of
// LiveOpacityWindowNames that is open (a window fading out keeps its fade; one
// fading in ends at the new opacity), then always to the main bar. Other
// windows (the essay window, the browser window...) keep their opacity.
// Windows are found by their object names.
void ApplyOpacityToOpenWindows(int opacity);

}  // namespace vm
