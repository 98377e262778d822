/*
 * Paints the tabs, buttons, strips and window icon of the browser window with QPainter, so no
 * image files are loaded here. Each picture starts from blank(), filled with a plain colour or
 * transparent, and the shapes go on top. Nothing is kept between calls: BrowserWindow asks for a
 * new picture when a tab or button changes its look.
 */
#include "startup/ui/browser/BrowserPictures.h"

#include <QPainter>
#include <QPainterPath>

#include "startup/ui/ArtKit.h"

namespace vm {
namespace {

// The same colour BrowserWindow gives picPanel_. The two must change together, or the corners
// around each tab and button would show as boxes on the strip.
const QColor kPanel(0xB4, 0xCF, 0xEC);
const QColor kSelectedTab(0xFF, 0xFF, 0xFF);
const QColor kRestingTab(0xD6, 0xE4, 0xF4);
const QColor kLine(0x5B, 0x8A, 0xC2);

QPixmap blank(QSize size, const QColor& fill) {
  return QPixmap::fromImage(BlankArt(size.width(), size.height(), fill));
}

}  // namespace

QPixmap BrowserTabPicture(int index, bool selected, QSize size) {
  QPixmap picture = blank(size, kPanel);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  // The shape ends 2 pixels below the picture: at 27 pixels high it runs from 2 to 29. The painter
  // clips the rest, so the tab has no line along its bottom.
  const QRectF r(1, 2, size.width() - 2, size.height());
  shape.addRoundedRect(r, 5, 5);
  p.fillPath(shape, selected ? kSelectedTab : kRestingTab);
  p.setPen(QPen(kLine, 1));
  p.drawPath(shape);
  QFont font = p.font();
  font.setPixelSize(qMax(10, size.height() / 2));
  font.setBold(selected);
  p.setFont(font);
  p.setPen(selected ? QColor(0x1F, 0x3A, 0x60) : QColor(0x50, 0x60, 0x70));
  p.drawText(QRect(0, 2, size.width(), size.height() - 2), Qt::AlignCenter,
             index == 0 ? QStringLiteral("參考資訊") : QStringLiteral("辨析結果"));
  return picture;
}

QPixmap BrowserButtonPicture(int index, bool active, QSize size) {
  QPixmap picture = blank(size, kPanel);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const bool lit = active || index == 2;
  const QColor ink = lit ? QColor(0x1F, 0x4E, 0x8C) : QColor(0x9A, 0xA8, 0xB8);
  p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const qreal w = size.width(), h = size.height(), cy = h / 2;
  if (index == 2) {
    // A window with an arrow leaving it.
    p.drawRect(QRectF(w * 0.22, h * 0.3, w * 0.44, h * 0.5));
    p.drawLine(QPointF(w * 0.48, h * 0.52), QPointF(w * 0.8, h * 0.18));
    p.drawLine(QPointF(w * 0.62, h * 0.18), QPointF(w * 0.8, h * 0.18));
    p.drawLine(QPointF(w * 0.8, h * 0.18), QPointF(w * 0.8, h * 0.4));
    return picture;
  }
  // Back and forward are mirror images. At 30 pixels wide, back has its tip at 7.5, barbs at 13.5
  // and tail at 22.5; forward has them at 22.5, 16.5 and 7.5.
  const qreal tip = index == 0 ? w * 0.25 : w * 0.75;
  const qreal tail = index == 0 ? w * 0.75 : w * 0.25;
  const qreal barb = index == 0 ? w * 0.45 : w * 0.55;
  p.drawLine(QPointF(tail, cy), QPointF(tip, cy));
  p.drawLine(QPointF(tip, cy), QPointF(barb, cy - h * 0.28));
  p.drawLine(QPointF(tip, cy), QPointF(barb, cy + h * 0.28));
  return picture;
}

QPixmap BrowserToplinePicture(QSize size) { return blank(size, kLine); }

QPixmap BrowserStatusPicture(QSize size) {
  QPixmap picture = blank(size, Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(kPanel);
  p.setPen(QPen(kLine, 1.5));
  // The inset of 1.5 leaves room for the outline, half of whose width falls outside the ellipse.
  p.drawEllipse(QRectF(1.5, 1.5, size.width() - 3, size.height() - 3));
  return picture;
}

QIcon BrowserWindowIcon() {
  QPixmap picture = blank(QSize(32, 32), Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0x2F, 0x6F, 0xB5));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(2, 2, 28, 28));
  p.setPen(QPen(Qt::white, 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(9, 9, 14, 14));
  p.drawLine(QPointF(16, 4), QPointF(16, 28));
  p.drawLine(QPointF(4, 16), QPointF(28, 16));
  return QIcon(picture);
}

}  // namespace vm
