#pragma once
#include <QList>
#include <QString>

#include "checking/bar/SuggestList.h"

namespace vm {

// The addresses of the page's pictures: its background and the OK picture
// in its three looks.
struct SuggestPagePictures {
  QString background;
  QString okOff;
  QString okOver;
  QString okOn;
};

// The page of one tab of the suggestion pop-up: a radio row per suggestion
// (a click selects it, a double-click chooses it at once) and an OK picture
// that chooses the selected row. A choice sends the page to "cmd:suggest:"
// followed by the row's value. Labels and values are HTML-escaped.
QString BuildSuggestPage(const QList<SuggestRow>& rows, const SuggestPagePictures& pictures);

// The command link of a choice, and the value it carries (every
// "cmd:suggest:" removed); none for any other link.
inline constexpr char kSuggestCommand[] = "cmd:suggest:";
bool IsSuggestChoice(const QString& url);
QString SuggestChoiceValue(const QString& url);

// Sizes of the pop-up in twips.
namespace suggest {
inline constexpr int kDesignWidth = 9285;
inline constexpr int kDesignHeight = 5670;
inline constexpr int kTitleWidth = 5400;
inline constexpr int kTitleHeight = 465;
// The pop-up is never taller than 450 screen pixels.
inline constexpr int kMaxHeightPixels = 450;
}  // namespace suggest

// The height a list of `rows` asks for: 420 twips a row plus 2150.
qint32 SuggestHeightTwips(qint32 rows);

// The height rules of the pop-up: raised to the minimum, lowered to 450
// screen pixels.
double FittedSuggestHeight(double height, double minimumHeight, double twipsPerPixel);

}  // namespace vm
