#pragma once

class QWidget;

namespace vm {

// The main bar as the start-up windows reach it: the message box moves it
// above the box, the splash brings it forward when it has gone, the developer
// window reads and sets its place. The main bar registers itself when it is
// created; until then these windows leave it alone. While `alwaysOnTop` is
// "1", the registered bar is raised again after any other window of the
// program is shown or raised (pop-up menus, tool tips and windows that stay
// on top themselves aside).
void RegisterMainBarWindow(QWidget* mainBar);
QWidget* MainBarWindow();

// Shows the main bar and brings it forward; nothing when there is none or
// when work under way has parked it (that work puts it back).
void ShowMainBarWindow();

}  // namespace vm
