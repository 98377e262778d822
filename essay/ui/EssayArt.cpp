/*
 * Paints the essay windows' backgrounds and buttons as images and lists them by name for the art
 * tool. Both backgrounds share drawWindow and differ only in title and inset; all buttons share
 * drawButton and differ in caption and state. allPictures joins these painters with their names,
 * and EssayArtPictures keeps the finished list for the life of the program.
 */
#include "essay/ui/EssayArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vm {
namespace {

// The windows are 9000 x 7620 twips; the buttons 2400 x 510.
constexpr int kWindowWidth = 600;
// At 15 twips to the pixel, 9000 x 7620 gives 600 x 508, and a button's 2400 x 510 gives 160 x 34.
constexpr int kWindowHeight = 508;
constexpr int kButtonWidth = 160;
constexpr int kButtonHeight = 34;
const QColor kPaper(250, 246, 225);
const QColor kFrame(96, 96, 96);

// A window: a dark title strip with its title over a light body; the area
// of the input box or page is framed; the corners are cut away.
QImage drawWindow(const QString& title, const QRect& inset) {
  QImage image = BlankArt(kWindowWidth, kWindowHeight);
  QPainter p(&image);
  QLinearGradient body(0, 32, 0, kWindowHeight);
  body.setColorAt(0, QColor(255, 250, 232));
  body.setColorAt(1, QColor(240, 232, 200));
  // The returned outline becomes the clip, so that the title strip painted next is cut at the
  // rounded corners as well.
  p.setClipPath(
      PaintArtEdgedShape(p, QRectF(0, 0, kWindowWidth, kWindowHeight), 10, 1, body, kFrame));
  PaintArtTitleStrip(p, kWindowWidth, 32);
  p.setClipping(false);
  // A rectangle two pixels larger on each side lies under the white one and leaves a border: an
  // inset at 22, 52 of 563 x 383 gets a frame at 20, 50 of 567 x 387.
  p.fillRect(inset.adjusted(-2, -2, 2, 2), QColor(150, 140, 100));
  p.fillRect(inset, Qt::white);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(kArtTitleText);
  p.setFont(ArtFont(kArtFacesChineseFirst, 16, true));
  p.drawText(QRect(14, 0, 300, 32), Qt::AlignLeft | Qt::AlignVCenter, title);
  return image;
}

QImage drawEssayBackground() {
  return drawWindow(QStringLiteral(u"短文批改"), QRect(22, 52, 563, 383));
}

QImage drawCompareBackground() {
  return drawWindow(QStringLiteral(u"未修原文"), QRect(22, 50, 561, 435));
}

// Every other state, "off" included, gets the plain orange.
QColor buttonFace(const QString& state) {
  if (state == QLatin1String("over")) return QColor(250, 178, 60);
  if (state == QLatin1String("on")) return QColor(196, 110, 8);
  return kArtOrange;
}

QImage drawButton(const QString& caption, const QString& state) {
  QImage image = BlankArt(kButtonWidth, kButtonHeight);
  QPainter p(&image);
  const int shift = state == QLatin1String("on") ? 1 : 0;
  QPainterPath shape;
  shape.addRoundedRect(QRectF(0, 0, kButtonWidth, kButtonHeight), 8, 8);
  p.fillPath(shape, QColor(150, 84, 6));
  QPainterPath face;
  // The face is 157 x 31 in a 160 x 34 button. Normally it leaves one dark pixel at the left and
  // top and two at the right and bottom; pressed, the shift swaps these, and the button looks
  // pushed in.
  face.addRoundedRect(QRectF(1 + shift, 1 + shift, kButtonWidth - 3, kButtonHeight - 3), 7, 7);
  p.fillPath(face, buttonFace(state));
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(Qt::white);
  p.setFont(ArtFont(kArtFacesChineseFirst, 15, true));
  p.drawText(QRect(shift, shift, kButtonWidth, kButtonHeight), Qt::AlignCenter, caption);
  return image;
}

struct ButtonKind {
  const char* kind;
  QStringList captions;
};

// Must stay static: the naming callbacks in allPictures keep references to its entries. A
// caption's place in its list is the index in the picture's name, so reordering captions renames
// pictures.
const QList<ButtonKind>& buttonKinds() {
  static const QList<ButtonKind> kinds{
      {"picButtons",
       {QStringLiteral(u"取消"), QStringLiteral(u"送出"), QStringLiteral(u"查看題目")}},
      {"picCommands",
       {QStringLiteral(u"未修原文"), QStringLiteral(u"繼續編輯"), QStringLiteral(u"開新短文")}},
  };
  return kinds;
}

QList<ArtPicture> allPictures() {
  QList<ArtPicture> pictures{
      {"essay_background", "essay_background.png", drawEssayBackground},
      {"essay_compare_background", "essay_compare_background.png", drawCompareBackground},
  };
  for (const ButtonKind& kind : buttonKinds()) {
    for (int i = 0; i < kind.captions.size(); ++i) {
      const QString caption = kind.captions[i];
      AppendArtButton(
          pictures,
          [&kind, i](const QString& state) { return EssayButtonPictureName(kind.kind, i, state); },
          [caption](const QString& state) { return drawButton(caption, state); });
    }
  }
  return pictures;
}

}  // namespace

const QList<ArtPicture>& EssayArtPictures() {
  static const QList<ArtPicture> pictures = allPictures();
  return pictures;
}

// For example, "picCommands", 2 and "over" give "essay_command2_over". Any other kind falls under
// "essay_button".
QString EssayButtonPictureName(const QString& kind, int index, const QString& state) {
  const QString prefix = kind == QLatin1String("picCommands") ? "essay_command" : "essay_button";
  return prefix + QString::number(index) + "_" + state;
}

}  // namespace vm
