#include "records/ui/ErrStatsArt.h"

#include <QPainter>
#include <QPainterPath>

namespace vm {
namespace {

// A dark rounded panel with a title at its top left and an orange rule
// under the title strip. Shapes on magenta keep hard edges, so no pink
// fringe is left once magenta is cut away.
void paintPanel(QPainter& p, int width, int height, int stripHeight, const QString& title) {
  PaintArtEdgedShape(p, QRectF(0, 0, width, height), 10, 2, ArtDarkShade(0, height));
  p.fillRect(10, stripHeight - 3, width - 20, 2, kArtOrange);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(kArtTitleText);
  p.setFont(ArtFont(kArtFacesChineseFirst, 15, true));
  p.drawText(QRect(14, 0, width - 60, stripHeight - 3), Qt::AlignLeft | Qt::AlignVCenter, title);
}

// The statistics window (7350 x 6900 twips): title strip, the page's inset
// (Left 90, Top 510, 7185 x 5355 twips) and the list button's place below.
QImage drawErrListBackground() {
  QImage image = BlankArt(490, 460);
  QPainter p(&image);
  paintPanel(p, 490, 460, 34, QStringLiteral(u"錯誤統計"));
  p.fillRect(QRect(4, 32, 483, 361), kArtEdge);
  p.setPen(QColor(190, 198, 210));
  p.setFont(ArtFont(kArtFacesChineseFirst, 12));
  p.drawText(QRect(14, 404, 250, 34), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral(u"點一下錯誤，再按右邊的按鈕"));
  return image;
}

QImage drawListButton(const QColor& face, int shift) {
  QImage image = BlankArt(160, 34, kArtDarkFace);
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  p.setBrush(face);
  p.drawRoundedRect(QRectF(1, 1, 158, 32), 6, 6);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(Qt::white);
  p.setFont(ArtFont(kArtFacesChineseFirst, 14, true));
  p.drawText(QRect(shift, shift, 160, 34), Qt::AlignCenter, QStringLiteral(u"列示犯錯句子"));
  return image;
}

// The sentence window's title strip (7260 x 465 twips).
QImage drawErrSentenceTitle() {
  QImage image = BlankArt(484, 31);
  QPainter p(&image);
  QPainterPath strip;
  strip.addRoundedRect(QRectF(0, 0, 484, 40), 10, 10);
  p.setClipRect(0, 0, 484, 31);
  p.fillPath(strip, kArtDarkFace);
  p.fillRect(10, 28, 464, 2, kArtOrange);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(kArtTitleText);
  p.setFont(ArtFont(kArtFacesChineseFirst, 15, true));
  p.drawText(QRect(14, 0, 400, 28), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral(u"犯錯句子"));
  return image;
}

// Behind the sentence page (7665 x 6900 twips).
QImage drawErrSentenceBackground() { return BlankArt(511, 460, QColor(0xFA, 0xF4, 0xED)); }

// A small folder, closed (flap down) or open (flap lifted, lighter).
QImage drawFolder(bool open) {
  QImage image(16, 14, QImage::Format_ARGB32);
  image.fill(QColor(0x58, 0x58, 0x58));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QColor(120, 80, 10));
  p.setBrush(open ? QColor(255, 214, 110) : QColor(243, 176, 40));
  p.drawRect(QRectF(1.5, 3.5, 13, 9));
  p.drawRect(QRectF(1.5, 1.5, 5, 2));
  if (open) {
    QPainterPath flap;
    flap.moveTo(3.5, 6.5);
    flap.lineTo(15.5, 6.5);
    flap.lineTo(13.5, 12.5);
    flap.lineTo(1.5, 12.5);
    flap.closeSubpath();
    p.setBrush(QColor(255, 236, 170));
    p.drawPath(flap);
  }
  return image;
}

}  // namespace

const QList<ArtPicture>& ErrStatsArtPictures() {
  static const QList<ArtPicture> pictures{
      {"errlist_background", "errlist_background.png", drawErrListBackground},
      {"errlist_button_off", "errlist_button_off.png",
       [] { return drawListButton(QColor(74, 82, 98), 0); }},
      {"errlist_button_over", "errlist_button_over.png",
       [] { return drawListButton(kArtOrange, 0); }},
      {"errlist_button_on", "errlist_button_on.png",
       [] { return drawListButton(QColor(196, 110, 8), 1); }},
      {"errsentence_title", "errsentence_title.png", drawErrSentenceTitle},
      {"errsentence_background", "errsentence_background.png", drawErrSentenceBackground},
      {"folder-off", "folder-off.gif", [] { return drawFolder(false); }},
      {"folder-on", "folder-on.gif", [] { return drawFolder(true); }},
  };
  return pictures;
}

}  // namespace vm
