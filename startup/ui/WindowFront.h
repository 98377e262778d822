#pragma once

class QWidget;

namespace vm {

// Shows the window above the others and makes it the active window, whose
// keys and hover it takes (restored first when minimised). Without a window
// manager the toolkit gives it the input focus itself.
void ShowInFront(QWidget* window);

}  // namespace vm
