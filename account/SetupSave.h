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
// option selected FontSize and InputFontSize stay as they were. With an
// account, setup.set is marked as holding settings the server has not
// confirmed until the server answers the copy: the next start sends them
// instead of reading the server's older copy over them.
void SaveSetupToRegistry(const SetupChoices& choices);

// True while the server copy of the last save is on its way.
bool SettingsCopySending();

}  // namespace vm
