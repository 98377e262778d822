/*
 * Paints the start-up skin with QPainter, one parameterless function per picture, and lists these
 * functions by name and file name in one table. Shared painters (drawExit, drawBadge, drawTrack,
 * drawFlash) take the colours, sign or size, and thin wrappers fix them. DrawSkinArt looks a name
 * up in the table and runs its function on each call, without keeping the result.
 */
#include "startup/ui/SkinArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vm {
namespace {

// Shapes on magenta are drawn with hard edges (see kArtMagenta).
QImage drawExit(bool hover) {
  // Antialiasing stays off for the shapes: a smoothed edge would mix with the magenta ground, and
  // as the cut removes only the exact colour, a pink fringe would remain. The box spans x 3 to 29
  // and y 2 to 23, so its centre (16, 12.5) is also where the two strokes of the cross meet.
  QImage image = BlankArt(32, 25);
  QPainter p(&image);
  QPainterPath box;
  box.addRoundedRect(QRectF(3, 2, 26, 21), 4, 4);
  p.fillPath(box, hover ? QColor(206, 52, 52) : QColor(90, 96, 108));
  p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(11, 7.5), QPointF(21, 17.5));
  p.drawLine(QPointF(21, 7.5), QPointF(11, 17.5));
  return image;
}

// The table holds functions without arguments, so each state of the button needs its own wrapper.
QImage drawExitNormal() { return drawExit(false); }
QImage drawExitOver() { return drawExit(true); }

QImage drawBadge(QChar sign) {
  QImage image = BlankArt(31, 30);
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  p.setBrush(kArtOrange);
  p.drawEllipse(QRectF(1, 1, 28, 28));
  p.setBrush(QColor(255, 190, 70));
  // The light ellipse begins at y 3 and the orange one drawn over it at y 6, which leaves a bright
  // crescent about 3 pixels high at the top of the badge. The order of the three ellipses matters.
  p.drawEllipse(QRectF(4, 3, 22, 20));
  p.setBrush(kArtOrange);
  p.drawEllipse(QRectF(5, 6, 20, 20));
  // Smoothing is fine for the sign, since it stands on the orange disc and its edges blend with
  // orange, not with magenta.
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(Qt::white);
  p.setFont(ArtFont(kArtFacesLatinFirst, 20, true));
  p.drawText(QRectF(1, 1, 28, 28), Qt::AlignCenter, QString(sign));
  return image;
}

QImage drawIconExclamation() { return drawBadge('!'); }
QImage drawIconQuestion() { return drawBadge('?'); }

// The message window: a dark title strip over a yellow body inside a thin
// frame.
QImage drawMessageBackground() {
  // MessageWindow repeats pixel row 100 of this picture to make the box taller for a long text.
  // That row has to stay plain body between the two frame lines; a detail drawn there would be
  // smeared down the added height.
  QImage image = BlankArt(420, 170, QColor(255, 246, 200));
  QPainter p(&image);
  PaintArtTitleStrip(p, 420, 30);
  QLinearGradient body(0, 32, 0, 170);
  body.setColorAt(0, QColor(255, 250, 218));
  body.setColorAt(1, QColor(255, 238, 170));
  p.fillRect(0, 32, 420, 138, body);
  // The frame comes last, or the title strip and body would cover it.
  p.setPen(QColor(96, 96, 96));
  p.drawRect(0, 0, 419, 169);
  return image;
}

QImage drawTrack(int width, int height, const QColor& edge, const QColor& face) {
  QImage image = BlankArt(width, height, face);
  QPainter p(&image);
  p.setPen(edge);
  // A one-pixel outline reaches one pixel beyond the given width and height, hence the minus 1:
  // for a width of 350 the right edge falls on column 349, the last one.
  p.drawRect(0, 0, width - 1, height - 1);
  return image;
}

QImage drawFlash(int width, int height) {
  QImage image = BlankArt(width, height, Qt::white);
  QPainter p(&image);
  QLinearGradient glow(0, 0, width, 0);
  glow.setColorAt(0, QColor(225, 236, 250));
  glow.setColorAt(0.5, QColor(46, 120, 214));
  glow.setColorAt(1, QColor(225, 236, 250));
  p.fillRect(0, 0, width, height, glow);
  return image;
}

// Sizes follow the twips MessageWindow gives its strip, at 15 to the pixel: the track's 5250 by
// 225 makes 350 by 15, the inner strip's 5220 by 195 makes 348 by 13. The highlight's 1215 by 195
// in ProgressStrip makes 81 by 13. Change both sides together.
QImage drawWaitTrack() { return drawTrack(350, 15, QColor(150, 140, 100), QColor(250, 244, 222)); }
QImage drawWaitInner() { return drawTrack(348, 13, QColor(236, 228, 196), QColor(255, 252, 236)); }
QImage drawWaitFlash() { return drawFlash(81, 13); }

// The splash: a blue band with the product name over a light body where the
// loading line, the highlight strip and the version stand. Its corners are
// rounded by magenta.
QImage drawSplashBackground() {
  const int width = 412, height = 302;
  QImage image = BlankArt(width, height);
  QPainter p(&image);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(0, 0, width, height), 12, 12);
  p.fillPath(shape, QColor(250, 251, 253));
  // Without the clip the square-cornered band would paint over the magenta left at the top
  // corners.
  p.setClipPath(shape);
  QLinearGradient band(0, 0, width, 180);
  band.setColorAt(0, QColor(28, 63, 122));
  band.setColorAt(1, QColor(36, 132, 168));
  p.fillRect(0, 0, width, 180, band);
  p.fillRect(0, 180, width, 3, kArtOrange);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(Qt::white);
  p.setFont(ArtFont(kArtFacesLatinFirst, 46, true));
  p.drawText(QRect(0, 40, width, 60), Qt::AlignCenter, "Velmora");
  p.setFont(ArtFont(kArtFacesLatinFirst, 18));
  p.drawText(QRect(0, 104, width, 28), Qt::AlignCenter, QStringLiteral(u"英文寫作學習助手"));
  p.setPen(QColor(200, 222, 240));
  p.setFont(ArtFont(kArtFacesLatinFirst, 12));
  p.drawText(QRect(0, 136, width, 20), Qt::AlignCenter, "English Writing Assistant");
  return image;
}

QImage drawSplashTrack() { return drawTrack(600, 9, QColor(214, 222, 232), QColor(236, 241, 247)); }
QImage drawSplashInner() { return drawTrack(570, 7, QColor(236, 241, 247), QColor(244, 247, 251)); }
QImage drawSplashFlash() { return drawFlash(81, 13); }

}  // namespace

// Callers find pictures by these names, some put together at run time, such as "wait" plus
// "_flash" in ProgressStrip; a name changed only here gives them an empty pixmap.
const QList<ArtPicture>& SkinArtPictures() {
  static const QList<ArtPicture> pictures{
      {"exit_normal", "exit_normal.png", drawExitNormal},
      {"exit_over", "exit_over.png", drawExitOver},
      {"icon_exclamation", "icon_exclamation.png", drawIconExclamation},
      {"icon_question", "icon_question.png", drawIconQuestion},
      {"message_background", "message_background.png", drawMessageBackground},
      {"wait_track", "wait_track.png", drawWaitTrack},
      {"wait_inner", "wait_inner.png", drawWaitInner},
      {"wait_flash", "wait_flash.png", drawWaitFlash},
      {"splash_background", "splash_background.png", drawSplashBackground},
      {"splash_track", "splash_track.png", drawSplashTrack},
      {"splash_inner", "splash_inner.png", drawSplashInner},
      {"splash_flash", "splash_flash.png", drawSplashFlash},
  };
  return pictures;
}

QImage DrawSkinArt(const QString& name) {
  const ArtPicture* picture = FindArtPicture(SkinArtPictures(), name);
  return picture ? picture->draw() : QImage();
}

}  // namespace vm
