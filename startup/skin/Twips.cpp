#include "startup/skin/Twips.h"

#include <cmath>

namespace vm {

int PixelsFromTwips(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

double TwipsFromPixels(int pixels) { return static_cast<double>(pixels) * kTwipsPerPixel; }

TwipsPosition CenteredPosition(double screenWidth, double screenHeight, double windowWidth,
                               double windowHeight) {
  return {(screenWidth - windowWidth) / 2, (screenHeight - windowHeight) / 2};
}

TwipsPosition MessageBoxPosition(double screenWidth, double screenHeight, double windowWidth,
                                 double windowHeight) {
  return {(screenWidth - windowWidth) / 2, (screenHeight - windowHeight) / 3 - 500};
}

int NextFlashLeft(int left, int trackWidth, int flashWidth) {
  int next = left + kFlashStepTwips;
  return next >= trackWidth ? -flashWidth : next;
}

}  // namespace vm
