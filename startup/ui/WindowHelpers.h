#pragma once
#include <QSize>

class QWidget;

namespace vm {

// What the windows share about their place on the screen, their opacity and
// their pointer. Places and sizes are in twips (15 twips = 1 pixel).

// Gives the window its opacity (0 to 255, clamped). Its magenta parts are
// already cut away by its mask (SkinnedWindow::SetBackground).
void SetFormOpacity(QWidget* window, int opacity);

// Top = (screen height - window height) / 2, then Left = (screen width -
// window width) / 2, on the primary screen.
void CenterForm(QWidget* window);

double ScreenWidthTwips();
double ScreenHeightTwips();

double LeftTwips(const QWidget* window);
double TopTwips(const QWidget* window);
double WidthTwips(const QWidget* window);
double HeightTwips(const QWidget* window);
void MoveTwips(QWidget* window, double left, double top);
void SetLeftTwips(QWidget* window, double left);
void SetTopTwips(QWidget* window, double top);
// Places and sizes a control inside its window.
void PlaceTwips(QWidget* control, double left, double top, double width, double height);
QSize PixelSize(double widthTwips, double heightTwips);

// Parking during long work: the window moves to Left -20000 twips (Top
// unchanged) and the answer is the Left to put back with UnparkWindow. Any
// move of a window to that Left parks it: it is also hidden, and its Left
// reads -20000 twips until a move to another Left puts it back and shows it
// again when it was shown.
double ParkWindow(QWidget* window);
void UnparkWindow(QWidget* window, double rememberedLeft);
// The window is parked now (by whichever work parked it).
bool IsParkedWindow(const QWidget* window);
// The window is no longer parked, and a later move does not show it (a
// window unloaded while parked).
void ForgetParking(QWidget* window);

// Makes the installed stand-ins of the faces the windows name (Arial,
// Cambria, 標楷體, 新細明體; see FontFallbacks) the toolkit's substitutes for
// them: a control in 標楷體 shows a 楷 face where one is installed.
void InstallFontStandIns();

// The hand pointer of everything clickable.
void SetHandCursor(QWidget* control);

}  // namespace vm
