#pragma once
#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace vm {

// The pictures of the browser window, drawn by the program.

// Tab 0 "參考資訊" or tab 1 "辨析結果", selected or not.
QPixmap BrowserTabPicture(int index, bool selected, QSize size);
// Button 0 back, 1 forward, 2 open in the external browser; active or not
// (button 2 always looks active).
QPixmap BrowserButtonPicture(int index, bool active, QSize size);
// The line under the tabs.
QPixmap BrowserToplinePicture(QSize size);
// The small picture at the left end of the status strip.
QPixmap BrowserStatusPicture(QSize size);
QIcon BrowserWindowIcon();

}  // namespace vm
