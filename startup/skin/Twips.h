#pragma once

namespace vm {

// Window positions and sizes are kept in twips, as the windows' layouts give
// them. At the 96 dots per inch that start-up requires, 15 twips make one pixel.
inline constexpr int kTwipsPerPixel = 15;

// Parking: during long work a window is moved out of sight to this Left
// (1333 pixels left of the screen) instead of being hidden.
inline constexpr int kParkedLeftTwips = -20000;

// Twips to whole pixels, rounded to the nearest pixel.
int PixelsFromTwips(double twips);

double TwipsFromPixels(int pixels);

struct TwipsPosition {
  double left = 0;
  double top = 0;
};

// The window's place centred on the screen (all in twips); the halves are not
// rounded, as the centring rule says.
TwipsPosition CenteredPosition(double screenWidth, double screenHeight, double windowWidth,
                               double windowHeight);

// The place of the message and wait box: centred across, and a third of the
// free height down, less 500 twips.
TwipsPosition MessageBoxPosition(double screenWidth, double screenHeight, double windowWidth,
                                 double windowHeight);

// The moving highlight of the wait bars: 200 twips further right each step;
// once its left edge reaches the width of the track it re-enters from the left
// at minus its own width.
inline constexpr int kFlashStepTwips = 200;
int NextFlashLeft(int left, int trackWidth, int flashWidth);

}  // namespace vm
