#pragma once
#include <QList>
#include <QString>

#include "startup/ui/ArtKit.h"

namespace vm {

// The pictures of the collocation look-up window, drawn in code with the art
// kit; the build writes them into the program folder's ui/.
const QList<ArtPicture>& LookupArtPictures();

// Picture names: tab i (0 to 3) "on" (shown) or "off"; button picture set
// i (0 or 1) in the states "off", "over" and "on" (pressed).
QString LookupTabPictureName(int index, bool on);
QString LookupButtonPictureName(int index, const QString& state);

namespace lookup {
// The window's size in pixels (6150 by 7620 twips).
inline constexpr int kWidth = 410;
inline constexpr int kHeight = 508;
inline constexpr int kTitleHeight = 36;
inline constexpr int kTabWidth = 94;
inline constexpr int kTabHeight = 30;
inline constexpr int kButtonWidth = 112;
inline constexpr int kButtonHeight = 30;
}  // namespace lookup

}  // namespace vm
