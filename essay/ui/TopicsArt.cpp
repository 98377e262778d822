#include "essay/ui/TopicsArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vm {
namespace {

const QColor kBody(64, 64, 64);
const QColor kEdge(40, 40, 40);

// A dark window: a title strip with its title, a dark grey body and, where
// the page lies, a darker inset; the corners (magenta) are cut away.
QImage drawWindow(int width, int height, const QString& title, const QRect& inset) {
  QImage image = BlankArt(width, height);
  QPainter p(&image);
  p.setClipPath(PaintArtEdgedShape(p, QRectF(0, 0, width, height), 10, 1, kBody, kEdge));
  PaintArtTitleStrip(p, width, 30);
  p.setClipping(false);
  if (!inset.isEmpty()) {
    p.fillRect(inset.adjusted(-1, -1, 1, 1), kEdge);
    p.fillRect(inset, QColor(88, 88, 88));
  }
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(kArtTitleText);
  p.setFont(ArtFont(kArtFacesChineseFirst, 16, true));
  p.drawText(QRect(14, 0, width - 80, 30), Qt::AlignLeft | Qt::AlignVCenter, title);
  return image;
}

// A caption on a dark rounded bar: lighter under the mouse, pressed in.
QImage drawButton(int width, int height, const QString& caption, const QString& state) {
  QImage image = BlankArt(width, height);
  QPainter p(&image);
  const int shift = state == QLatin1String("on") ? 1 : 0;
  QPainterPath shape;
  shape.addRoundedRect(QRectF(0, 0, width, height), 8, 8);
  p.fillPath(shape, QColor(20, 20, 20));
  QPainterPath face;
  face.addRoundedRect(QRectF(1 + shift, 1 + shift, width - 3, height - 3), 7, 7);
  QLinearGradient fill(0, 0, 0, height);
  const bool over = state == QLatin1String("over");
  fill.setColorAt(0, over ? QColor(110, 118, 136) : kArtDarkTop);
  fill.setColorAt(1, over ? QColor(80, 88, 104) : kArtDarkFace);
  p.fillPath(face, fill);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(over ? QColor(255, 255, 0) : QColor(255, 204, 0));
  p.setFont(ArtFont(kArtFacesChineseFirst, 15, true));
  p.drawText(QRect(shift, shift, width, height), Qt::AlignCenter, caption);
  return image;
}

QImage drawCheck(bool ticked) {
  QImage image = BlankArt(13, 13, Qt::white);
  QPainter p(&image);
  p.setPen(QColor(40, 40, 40));
  p.drawRect(0, 0, 12, 12);
  if (ticked) {
    p.setPen(QPen(QColor(0, 0, 0), 2));
    p.drawLine(3, 6, 5, 9);
    p.drawLine(5, 9, 10, 3);
  }
  return image;
}

struct ButtonKind {
  const char* kind;
  int width;
  QStringList captions;
};

QList<ArtPicture> allPictures() {
  // Sizes in pixels of the twips the windows give (15 twips a pixel).
  QList<ArtPicture> pictures{
      {"topics_background", "topics_background.png",
       [] { return drawWindow(750, 600, QStringLiteral(u"短文寫作"), QRect(6, 34, 737, 521)); }},
      {"owntopic_background", "owntopic_background.png",
       [] { return drawWindow(500, 200, QStringLiteral(u"自定題目"), QRect()); }},
      // Tall enough for the buttons and markers under the page (8475 twips).
      {"collect_background", "collect_background.png",
       [] { return drawWindow(600, 565, QStringLiteral(u"我的短文"), QRect(8, 36, 585, 457)); }},
      {"collect_check0", "collect_check0.png", [] { return drawCheck(false); }},
      {"collect_check1", "collect_check1.png", [] { return drawCheck(true); }},
  };
  const QList<ButtonKind> kinds{
      {"chooser",
       160,
       {QStringLiteral(u"確定"), QStringLiteral(u"取消"), QStringLiteral(u"開新短文")}},
      {"collect", 107, {QStringLiteral(u"輸出"), QStringLiteral(u"刪除"), QStringLiteral(u"分析")}},
  };
  for (const ButtonKind& kind : kinds) {
    for (int i = 0; i < kind.captions.size(); ++i) {
      const QString caption = kind.captions[i];
      const int width = kind.width;
      AppendArtButton(
          pictures,
          [&kind, i](const QString& state) { return TopicsButtonPictureName(kind.kind, i, state); },
          [width, caption](const QString& state) { return drawButton(width, 34, caption, state); });
    }
  }
  return pictures;
}

}  // namespace

const QList<ArtPicture>& TopicsArtPictures() {
  static const QList<ArtPicture> pictures = allPictures();
  return pictures;
}

QString TopicsButtonPictureName(const QString& kind, int index, const QString& state) {
  return kind + "_button" + QString::number(index) + "_" + state;
}

}  // namespace vm
