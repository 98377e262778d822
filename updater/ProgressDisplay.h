#pragma once
#include <optional>

namespace vm {

// What the progress bar shows for `received` of `total` bytes.
struct ProgressDisplay {
  int percent = 0;          // shown as a whole number followed by "%"
  int innerWidthTwips = 0;  // width of the inner bar
};

// The outer bar's width (picProgress, 350 pixels) and how much narrower the
// inner bar always stays (2 pixels).
inline constexpr int kProgressTrackTwips = 350 * 15;
inline constexpr int kProgressInnerMarginTwips = 30;

// Percent and inner width, each rounded to a whole number with halves to
// even; the inner bar never grows past the track less its margin. Empty (the
// bar stays as it is) unless 0 <= received <= total and total > 0.
std::optional<ProgressDisplay> ComputeProgress(long long received, long long total,
                                               int trackTwips = kProgressTrackTwips);

}  // namespace vm
