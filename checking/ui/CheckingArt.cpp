/*
 * Paints the pictures of the main bar and the suggestion pop-up with QPainter and lists them by
 * name. allPictures pairs a name and a file name with a drawing function; CheckingArtPictures
 * builds that list once, and DrawCheckingArt looks a name up and runs its function. Sizes of the
 * bar, its menu pictures and its scroll buttons come from mainbar, so the art follows the layout.
 * MenuPictureName and ScrollPictureName make the names both for the list and for the windows that
 * ask for them.
 */
#include "checking/ui/CheckingArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "checking/bar/MainBarLayout.h"

namespace vm {
namespace {

const QColor kBarEdge(30, 34, 42);
const QColor kInputFace(24, 27, 34);
const QColor kTileFace(74, 82, 98);
const QColor kTileOver(243, 152, 18);
const QColor kTilePressed(196, 110, 8);

// The bar: a dark rounded strip with the name at the top and the inset of
// the input; the extended bar adds the menu row's panel. Shapes on magenta
// keep hard edges, so no pink fringe is left once magenta is cut away.
QImage drawBar(int height) {
  const int width = mainbar::kWidth;
  QImage image = BlankArt(width, height);
  QPainter p(&image);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(0, 0, width, height), 10, 10);
  // Filled first in the edge colour; the face, drawn 2 pixels further in, leaves a rim of that
  // width.
  p.fillPath(shape, kBarEdge);
  QPainterPath face;
  face.addRoundedRect(QRectF(2, 2, width - 4, height - 4), 9, 9);
  QLinearGradient shade(0, 0, 0, height);
  shade.setColorAt(0, kArtDarkTop);
  shade.setColorAt(1, kArtDarkFace);
  p.fillPath(face, shade);
  p.fillRect(12, 34, width - 24, 2, kArtOrange);
  // Smoothing is switched on for text only, which lies on the opaque face and so cannot blend with
  // magenta.
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(QColor(236, 240, 246));
  p.setFont(ArtFont(kArtFacesChineseFirst, 17, true));
  p.drawText(QRect(14, 6, 200, 26), Qt::AlignLeft | Qt::AlignVCenter, "Velmora");
  p.setPen(QColor(190, 198, 210));
  p.setFont(ArtFont(kArtFacesChineseFirst, 12));
  p.drawText(QRect(width - 230, 6, 214, 26), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral(u"英文造句 · 按 Enter 開始"));
  const QRect input = mainbar::kInput;
  // Three pixels larger on each side than the input, so a frame stays visible round the box placed
  // at mainbar::kInput.
  p.fillRect(input.adjusted(-3, -3, 3, 3), kBarEdge);
  p.fillRect(input, kInputFace);
  // Only a bar taller than the short one gets the line that sets off the menu row.
  if (height > mainbar::kShortHeight) {
    p.fillRect(12, 97, width - 24, 1, QColor(96, 104, 120));
  }
  return image;
}

QImage drawBarShort() { return drawBar(mainbar::kShortHeight); }
QImage drawBarExtended() { return drawBar(mainbar::kExtendedHeight); }

// The glyph each menu picture carries.
QString menuGlyph(int index) {
  // Indexed directly, so index must lie in 0 to kMenuItems - 1. The order is that of the menu
  // items; an item past the end of this list would draw an empty string.
  static const QString glyphs[mainbar::kMenuItems] = {
      QStringLiteral(u"句"), QStringLiteral(u"誌"), QStringLiteral(u"助"), QStringLiteral(u"計"),
      QStringLiteral(u"文"), QStringLiteral(u"饋"), QStringLiteral(u"設"), QStringLiteral(u"說"),
      QStringLiteral(u"離"), QStringLiteral(u"清"), QStringLiteral(u"停")};
  return glyphs[index];
}

// Any other state, "off" included, gets the normal face.
QColor tileColour(const QString& state) {
  if (state == QLatin1String("over")) return kTileOver;
  if (state == QLatin1String("on")) return kTilePressed;
  return kTileFace;
}

QImage drawMenuItem(int index, const QString& state) {
  const QRect place = mainbar::MenuItemRect(index);
  // Filled with the dark face colour rather than left to be cut away, so the corners outside the
  // rounded tile match the lower end of the bar's shading.
  QImage image = BlankArt(place.width(), place.height(), kArtDarkFace);
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  p.setBrush(tileColour(state));
  p.drawRoundedRect(QRectF(1, 1, place.width() - 2, place.height() - 2), 6, 6);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(index == mainbar::kInterruptItem ? QColor(255, 214, 214) : Qt::white);
  // Narrow tiles get a smaller glyph: 35 pixels wide takes size 17, 36 takes 21.
  p.setFont(ArtFont(kArtFacesChineseFirst, place.width() < 36 ? 17 : 21, true));
  // A pressed tile moves its glyph one pixel right and down, which looks like a push.
  const int shift = state == QLatin1String("on") ? 1 : 0;
  p.drawText(QRect(shift, shift, place.width(), place.height()), Qt::AlignCenter, menuGlyph(index));
  return image;
}

QImage drawScroll(int index, const QString& state) {
  const QRect place = mainbar::ScrollButtonRect(index);
  QImage image = BlankArt(place.width(), place.height(), kArtDarkFace);
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  p.setBrush(tileColour(state));
  p.drawRect(1, 1, place.width() - 2, place.height() - 2);
  p.setBrush(Qt::white);
  const double w = place.width(), h = place.height();
  QPolygonF arrow;
  // Button 0 points up and the other down, matching the Up and Down keys that
  // frmMain::picScroll_MouseUp sends for them.
  if (index == 0) {
    arrow << QPointF(w / 2, 6) << QPointF(w - 5, h - 7) << QPointF(5, h - 7);
  } else {
    arrow << QPointF(5, 7) << QPointF(w - 5, 7) << QPointF(w / 2, h - 6);
  }
  p.drawPolygon(arrow);
  return image;
}

// The pop-up: its title strip, the two tab pictures, the tab strip and the
// background behind the pages.
QImage drawSuggestTitle() {
  QImage image = BlankArt(360, 31, kArtDarkFace);
  QPainter p(&image);
  QLinearGradient strip(0, 0, 0, 31);
  strip.setColorAt(0, kArtDarkTop);
  strip.setColorAt(1, kArtDarkFace);
  p.fillRect(0, 0, 360, 31, strip);
  p.fillRect(0, 29, 360, 2, kArtOrange);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(Qt::white);
  p.setFont(ArtFont(kArtFacesChineseFirst, 14, true));
  p.drawText(QRect(10, 0, 300, 29), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral(u"Velmora 造句建議"));
  return image;
}

QImage drawTab(bool chosen) {
  QImage image = BlankArt(100, 30, kArtDarkFace);
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  p.setBrush(chosen ? QColor(96, 106, 126) : QColor(64, 70, 84));
  // The shape reaches y 36 in a picture 30 high, so its lower rounded corners are cut off and the
  // tab stands flat on what lies below.
  p.drawRoundedRect(QRectF(0, 2, 100, 34), 6, 6);
  if (chosen) p.fillRect(4, 2, 92, 2, kArtOrange);
  return image;
}

QImage drawSuggestTabOn() { return drawTab(true); }
QImage drawSuggestTabOff() { return drawTab(false); }
QImage drawSuggestTabStrip() { return BlankArt(419, 36, kArtDarkFace); }
QImage drawSuggestBackground() { return BlankArt(419, 450, QColor(250, 246, 225)); }

// The page's own pictures.
QImage drawPageBackground() {
  QImage image = BlankArt(450, 450, QColor(255, 252, 236));
  QPainter p(&image);
  QLinearGradient glow(0, 0, 0, 450);
  glow.setColorAt(0, QColor(255, 250, 222));
  glow.setColorAt(1, QColor(255, 253, 243));
  p.fillRect(0, 0, 450, 450, glow);
  return image;
}

QImage drawOkButton(const QColor& face, int shift) {
  // Real transparency instead of magenta lets the edge be smoothed: what lies behind shows through
  // the half-covered pixels without a fringe.
  QImage image(72, 26, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QColor(120, 80, 10));
  p.setBrush(face);
  // The half-pixel offset puts the one-pixel outline on pixel centres: it ends at 0.5 + 71 = 71.5,
  // within the width of 72.
  p.drawRoundedRect(QRectF(0.5, 0.5, 71, 25), 6, 6);
  p.setPen(Qt::white);
  p.setFont(ArtFont(kArtFacesChineseFirst, 14, true));
  p.drawText(QRect(shift, shift, 72, 26), Qt::AlignCenter, QStringLiteral(u"確定"));
  return image;
}

QImage drawOkOff() { return drawOkButton(kArtOrange, 0); }
QImage drawOkOver() { return drawOkButton(QColor(250, 178, 60), 0); }
QImage drawOkOn() { return drawOkButton(kTilePressed, 1); }

QList<ArtPicture> allPictures() {
  QList<ArtPicture> pictures{
      {"bar_short", "bar_short.png", drawBarShort},
      {"bar_extended", "bar_extended.png", drawBarExtended},
      {"suggest_title", "suggest_title.png", drawSuggestTitle},
      {"suggest_tab_on", "suggest_tab_on.png", drawSuggestTabOn},
      {"suggest_tab_off", "suggest_tab_off.png", drawSuggestTabOff},
      {"suggest_tab_strip", "suggest_tab_strip.png", drawSuggestTabStrip},
      {"suggest_background", "suggest_background.png", drawSuggestBackground},
      {"bg450", "bg450.jpg", drawPageBackground},
      {"btnok_off", "btnok_off.gif", drawOkOff},
      {"btnok_over", "btnok_over.gif", drawOkOver},
      {"btnok_on", "btnok_on.gif", drawOkOn},
  };
  for (const QString state : {"off", "over", "on"}) {
    for (int i = 0; i < mainbar::kMenuItems; ++i) {
      const QString name = MenuPictureName(i, state);
      // The lambda copies i and state, because it is run after the loop has ended.
      pictures.append({name, name + ".png", [i, state] { return drawMenuItem(i, state); }});
    }
    for (int i = 0; i < mainbar::kScrollButtons; ++i) {
      const QString name = ScrollPictureName(i, state);
      pictures.append({name, name + ".png", [i, state] { return drawScroll(i, state); }});
    }
  }
  return pictures;
}

}  // namespace

QString MenuPictureName(int index, const QString& state) {
  // Index 3 in state "over" gives "menu3_over".
  return QStringLiteral("menu%1_%2").arg(index).arg(state);
}

QString ScrollPictureName(int index, const QString& state) {
  return QStringLiteral("scroll%1_%2").arg(index).arg(state);
}

const QList<ArtPicture>& CheckingArtPictures() {
  // Built on the first call and kept until the program ends, so references and pointers into the
  // list stay valid.
  static const QList<ArtPicture> pictures = allPictures();
  return pictures;
}

QImage DrawCheckingArt(const QString& name) {
  const ArtPicture* picture = FindArtPicture(CheckingArtPictures(), name);
  return picture ? picture->draw() : QImage();
}

}  // namespace vm
