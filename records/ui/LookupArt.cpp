/*
 * Draws the look-up window's background, arrow, tabs and buttons and gathers them in one list of
 * names, file names and drawing functions. The list is built on the first request. Its names come
 * from the same two functions that callers use, so a name built for a tab or button matches its
 * entry.
 */
#include "records/ui/LookupArt.h"

#include <QPainter>
#include <QPainterPath>

namespace vm {
namespace {

using namespace lookup;

const QColor kPanel(62, 69, 83);
const QColor kDimText(190, 198, 210);

// In tab order: drawTab indexes this with the tab number, unchecked, so it must keep an entry for
// each of the tabs 0 to 3 that allPictures adds.
const char16_t* const kTabCaptions[] = {u"中翻英", u"英文例句", u"搭配詞", u"近似詞"};

// The window: a dark rounded face, the title strip with its orange rule and
// the lighter field the tab panels stand on.
QImage drawBackground() {
  QImage image = BlankArt(kWidth, kHeight);
  QPainter p(&image);
  PaintArtEdgedShape(p, QRectF(0, 0, kWidth, kHeight), 10, 2, ArtDarkShade(0, kHeight));
  p.fillRect(10, kTitleHeight - 3, kWidth - 20, 2, kArtOrange);
  // With a 410 by 508 window the field is 394 by 426 pixels: 8 pixels are left at each side and,
  // as it ends at 72 + 426 = 498, 10 at the bottom.
  p.fillRect(8, 72, kWidth - 16, kHeight - 82, kPanel);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(kArtTitleText);
  p.setFont(ArtFont(kArtFacesChineseFirst, 15, true));
  p.drawText(QRect(14, 0, 120, kTitleHeight - 3), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral(u"造句幫手"));
  return image;
}

QImage drawTab(int index, bool on) {
  QImage image = BlankArt(kTabWidth, kTabHeight);
  QPainter p(&image);
  QPainterPath shape;
  // The shape is 8 pixels taller than the picture and the clip cuts that off. Its lower corners,
  // of radius 6, start to curve at 38 - 6 = 32, below the 30 pixels kept, so only the top corners
  // look round.
  shape.addRoundedRect(QRectF(0, 0, kTabWidth, kTabHeight + 8), 6, 6);
  p.setClipRect(0, 0, kTabWidth, kTabHeight);
  p.fillPath(shape, on ? kArtOrange : kArtEdge);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(on ? kArtEdge : kDimText);
  p.setFont(ArtFont(kArtFacesChineseFirst, 13, on));
  p.drawText(QRect(0, 0, kTabWidth, kTabHeight), Qt::AlignCenter,
             QString::fromUtf16(kTabCaptions[index]));
  return image;
}

// Set 0 grey-blue, set 1 orange; hover lighter, pressed darker. The caption
// is a label of the window laid over the picture.
QImage drawButton(int set, const QString& state) {
  static const QColor faces[2][3] = {
      {QColor(88, 104, 132), QColor(112, 130, 160), QColor(66, 78, 100)},
      {kArtOrange, QColor(250, 180, 70), QColor(196, 110, 8)},
  };
  // The column in `faces`: a state other than "over" or "on" falls back to 0, the resting colour.
  const int shade = state == QLatin1String("over") ? 1 : state == QLatin1String("on") ? 2 : 0;
  QImage image = BlankArt(kButtonWidth, kButtonHeight);
  QPainter p(&image);
  PaintArtEdgedShape(p, QRectF(0, 0, kButtonWidth, kButtonHeight), 7, 1, faces[set][shade]);
  return image;
}

// An orange arrow pointing left, at the result list.
QImage drawArrow() {
  QImage image = BlankArt(24, 18);
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  p.setBrush(kArtOrange);
  // Starts at the tip (0, 9) and runs round the shape; the head is 10 pixels deep and the shaft
  // fills heights 5 to 13.
  p.drawPolygon(QPolygonF({QPointF(0, 9), QPointF(10, 0), QPointF(10, 5), QPointF(23, 5),
                           QPointF(23, 13), QPointF(10, 13), QPointF(10, 18)}));
  return image;
}

QList<ArtPicture> allPictures() {
  QList<ArtPicture> pictures{
      {"lookup_background", "lookup_background.png", drawBackground},
      {"lookup_arrow", "lookup_arrow.png", drawArrow},
  };
  for (int i = 0; i < 4; ++i) {
    for (bool on : {true, false}) {
      const QString name = LookupTabPictureName(i, on);
      // `i` and `on` are captured by value because the list outlives the loop.
      pictures.append({name, name + ".png", [i, on] { return drawTab(i, on); }});
    }
  }
  for (int set = 0; set < 2; ++set) {
    AppendArtButton(
        pictures, [set](const QString& state) { return LookupButtonPictureName(set, state); },
        [set](const QString& state) { return drawButton(set, state); });
  }
  return pictures;
}

}  // namespace

QString LookupTabPictureName(int index, bool on) {
  // Tab 2 when shown gives "lookup_tab2_on".
  return QStringLiteral("lookup_tab%1_%2").arg(index).arg(on ? "on" : "off");
}

QString LookupButtonPictureName(int index, const QString& state) {
  return QStringLiteral("lookup_button%1_%2").arg(index).arg(state);
}

const QList<ArtPicture>& LookupArtPictures() {
  // Initialised once, so the returned reference stays valid for later callers.
  static const QList<ArtPicture> pictures = allPictures();
  return pictures;
}

}  // namespace vm
