#pragma once
#include "account/SetupChoices.h"

namespace vm {

// Save refuses (message 23) while the error-data box is ticked and no
// education level is chosen.
bool EducationMissing(const SetupChoices& choices);

// SaveSetupToRegistry without the input box (the window sets its font size
// to InputFontSize): the setting globals from the choices, each written
// into setup.set in the order FontSize, autoCleanHistory, autoKeyinPw,
// alwaysOnTop, transformValue (the live opacity FormAlphaMax), feedbackErrData,
// eduBackground, then the server's copy (SyncUserSettings "w"). With no font
// option selected FontSize and InputFontSize stay as they were.
void SaveSetupToRegistry(const SetupChoices& choices);

}  // namespace vm
