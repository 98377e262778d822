#include "updater/ui/UpdatePictures.h"

#include <QLinearGradient>
#include <QPainter>

#include "startup/ui/ArtKit.h"

namespace vm {
namespace {

const QColor kTeal(0x1f, 0x7a, 0x8c);
const QColor kFrame(0xc8, 0xd2, 0xd6);

}  // namespace

QPixmap UpdateBackgroundPicture() {
  QPixmap picture = QPixmap::fromImage(BlankArt(381, 188, Qt::white));
  QPainter p(&picture);
  QLinearGradient band(0, 0, 0, 56);
  band.setColorAt(0, kTeal.lighter(135));
  band.setColorAt(1, kTeal);
  p.fillRect(0, 0, 381, 56, band);
  p.setPen(Qt::white);
  p.setFont(ArtFont({QStringLiteral("Arial")}, 22, true));
  p.drawText(QRect(16, 0, 349, 56), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Velmora"));
  p.setPen(kFrame);
  p.drawLine(14, 150, 366, 150);
  p.drawRect(0, 0, 380, 187);
  return picture;
}

QPixmap UpdateTrackPicture() {
  QPixmap picture = QPixmap::fromImage(BlankArt(350, 15, QColor(0xf2, 0xf4, 0xf5)));
  QPainter p(&picture);
  p.setPen(kFrame);
  p.drawRect(0, 0, 349, 14);
  return picture;
}

QPixmap UpdateInnerPicture() {
  QPixmap picture = QPixmap::fromImage(BlankArt(348, 13));
  QPainter p(&picture);
  QLinearGradient fill(0, 0, 0, 13);
  fill.setColorAt(0, kTeal.lighter(150));
  fill.setColorAt(1, kTeal.lighter(110));
  p.fillRect(picture.rect(), fill);
  return picture;
}

QPixmap UpdateFlashPicture() {
  QPixmap picture = QPixmap::fromImage(BlankArt(81, 13, Qt::transparent));
  QPainter p(&picture);
  QLinearGradient shine(0, 0, 81, 0);
  shine.setColorAt(0, QColor(255, 255, 255, 0));
  shine.setColorAt(0.5, QColor(255, 255, 255, 150));
  shine.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(picture.rect(), shine);
  return picture;
}

}  // namespace vm
