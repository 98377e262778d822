#pragma once
#include <QString>

namespace vm {

class frmEssayCollect;
class frmEssayInputEdu;
class frmEssayInputForm;

// The topic chooser, the own-topic dialog and the essay list: each made on
// first use and living for the program's life.
frmEssayInputEdu& EssayInputEduWindow();
frmEssayInputForm& EssayInputFormWindow();
frmEssayCollect& EssayCollectWindow();

// Shows the topic chooser, loading it (its pages built afresh) when it is
// not loaded: the main bar's essay command.
void ShowEssayInputEdu();
// Unloads the chooser at once (no fade); the next show builds it afresh.
void UnloadEssayInputEdu();
// Shows the own-topic dialog.
void ShowEssayInputForm();
// Shows the essay list with the essays of a topic ("Y": an assignment's,
// with the hand-in in the campus edition).
void ShowEssayCollect(const QString& workId, const QString& mode);
// Unloads the essay list at once (no fade, no close steps).
void UnloadEssayCollect();

// Joins these windows to the program: the main bar's essay command opens
// the chooser, and the windows reach one another, the browser window, the
// synchronisation run and the main bar. The application calls it once, after
// the main bar and the browser window exist.
void InstallEssayTopics();

// Deletes the windows (their pages go before the browser profile does): when
// the program ends (ReleaseWindowsAtQuit), and at the end of a test program.
void ReleaseEssayTopicsWindows();

}  // namespace vm
