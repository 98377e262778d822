#include "account/ui/CampusLoginArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vm {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 262;
constexpr int kBandHeight = 44;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 32;

// A light body under a blue title band, with rounded corners cut by magenta.
QImage drawBackground() {
  QImage image = BlankArt(kWidth, kHeight);
  QPainter p(&image);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(0, 0, kWidth, kHeight), 10, 10);
  p.fillPath(shape, QColor(250, 251, 253));
  p.setClipPath(shape);
  QLinearGradient band(0, 0, kWidth, kBandHeight);
  band.setColorAt(0, QColor(28, 63, 122));
  band.setColorAt(1, QColor(36, 132, 168));
  p.fillRect(0, 0, kWidth, kBandHeight, band);
  p.fillRect(0, kBandHeight, kWidth, 2, kArtOrange);
  p.setPen(QColor(214, 222, 232));
  p.drawLine(24, 206, kWidth - 24, 206);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(Qt::white);
  p.setFont(ArtFont(kArtFacesLatinFirst, 22, true));
  p.drawText(QRect(20, 0, 200, kBandHeight), Qt::AlignVCenter | Qt::AlignLeft, "Velmora");
  return image;
}

struct ButtonFace {
  QColor top;
  QColor bottom;
};

// A rounded button with its word; the three states differ in shade.
QImage drawButton(const QString& word, const ButtonFace& face) {
  QImage image = BlankArt(kButtonWidth, kButtonHeight);
  QPainter p(&image);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(0, 0, kButtonWidth, kButtonHeight), 6, 6);
  QLinearGradient fill(0, 0, 0, kButtonHeight);
  fill.setColorAt(0, face.top);
  fill.setColorAt(1, face.bottom);
  p.fillPath(shape, fill);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(Qt::white);
  p.setFont(ArtFont(kArtFacesChineseFirst, 15, true));
  p.drawText(QRect(0, 0, kButtonWidth, kButtonHeight), Qt::AlignCenter, word);
  return image;
}

// Login in blue, Exit in grey; hover lighter, pressed darker.
ButtonFace buttonFace(int index, const QString& state) {
  const bool login = index == 0;
  if (state == QLatin1String("over"))
    return login ? ButtonFace{QColor(86, 160, 240), QColor(46, 120, 214)}
                 : ButtonFace{QColor(150, 156, 168), QColor(112, 118, 130)};
  if (state == QLatin1String("on"))
    return login ? ButtonFace{QColor(24, 80, 160), QColor(20, 64, 130)}
                 : ButtonFace{QColor(72, 78, 90), QColor(58, 62, 72)};
  return login ? ButtonFace{QColor(56, 132, 222), QColor(28, 92, 180)}
               : ButtonFace{QColor(120, 126, 138), QColor(90, 96, 108)};
}

QList<ArtPicture> makePictures() {
  QList<ArtPicture> pictures{
      {CampusLoginBackgroundName(), CampusLoginBackgroundName() + ".png", drawBackground}};
  const QString words[] = {QStringLiteral(u"登入"), QStringLiteral(u"離開")};
  for (int index = 0; index < 2; ++index) {
    const QString word = words[index];
    AppendArtButton(
        pictures, [index](const QString& state) { return CampusLoginButtonName(index, state); },
        [word, index](const QString& state) { return drawButton(word, buttonFace(index, state)); });
  }
  return pictures;
}

}  // namespace

const QList<ArtPicture>& CampusLoginArtPictures() {
  static const QList<ArtPicture> pictures = makePictures();
  return pictures;
}

QString CampusLoginBackgroundName() { return QStringLiteral("vlqlogin_background"); }

QString CampusLoginButtonName(int index, const QString& state) {
  return QStringLiteral("vlqlogin_button%1_%2").arg(index).arg(state);
}

}  // namespace vm
