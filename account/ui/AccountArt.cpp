#include "account/ui/AccountArt.h"

#include <QPainter>

namespace vm {
namespace {

const QColor kBody(250, 246, 235);
const QColor kBodyEdge(150, 140, 120);

struct Background {
  QString window;
  int width;
  int height;
  QString title;
};

// A window: a dark title strip with the window's title over a light body,
// corners rounded by magenta.
QImage drawBackground(const Background& b) {
  QImage image = BlankArt(b.width, b.height);
  QPainter p(&image);
  p.setClipPath(PaintArtEdgedShape(p, QRectF(0, 0, b.width, b.height), 10, 1, kBody, kBodyEdge));
  PaintArtTitleStrip(p, b.width, 34);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(Qt::white);
  p.setFont(ArtFont(kArtFacesChineseFirst, 15, true));
  p.drawText(QRect(14, 0, b.width - 60, 34), Qt::AlignLeft | Qt::AlignVCenter, b.title);
  return image;
}

const QList<Background>& backgrounds() {
  static const QList<Background> list{
      {"setup", 480, 420, QStringLiteral(u"Velmora 系統設定")},
      {"synclogin", 400, 270, QStringLiteral(u"舊帳號資料整合")},
      {"feedback", 520, 480, QStringLiteral(u"Velmora 意見回饋")},
      {"publisher", 660, 530, QStringLiteral(u"Velmora 最新消息")},
  };
  return list;
}

struct Button {
  QString name;
  QString caption;
};

const QList<Button>& buttons() {
  static const QList<Button> list{
      {"cancel", QStringLiteral(u"取消")}, {"save", QStringLiteral(u"儲存")},
      {"import", QStringLiteral(u"匯入")}, {"close", QStringLiteral(u"關閉")},
      {"send", QStringLiteral(u"送出")},
  };
  return list;
}

// A rounded orange button with its caption; pressed, it is darker and the
// caption moves by a pixel. Drawn on the body's colour, so its edges can be
// smooth.
QImage drawButton(const QString& caption, const QString& state) {
  QImage image = BlankArt(80, 28, kBody);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor face = state == QLatin1String("over") ? QColor(250, 178, 60)
                      : state == QLatin1String("on") ? QColor(196, 110, 8)
                                                     : kArtOrange;
  p.setPen(QColor(120, 80, 10));
  p.setBrush(face);
  p.drawRoundedRect(QRectF(0.5, 0.5, 79, 27), 6, 6);
  p.setPen(Qt::white);
  p.setFont(ArtFont(kArtFacesChineseFirst, 14, true));
  const int shift = state == QLatin1String("on") ? 1 : 0;
  p.drawText(QRect(shift, shift, 80, 28), Qt::AlignCenter, caption);
  return image;
}

QList<ArtPicture> allPictures() {
  QList<ArtPicture> pictures;
  for (const Background& b : backgrounds()) {
    const QString name = AccountBackgroundName(b.window);
    pictures.append({name, name + ".png", [b] { return drawBackground(b); }});
  }
  for (const Button& button : buttons()) {
    AppendArtButton(
        pictures, [&button](const QString& state) { return AccountButtonName(button.name, state); },
        [caption = button.caption](const QString& state) { return drawButton(caption, state); });
  }
  return pictures;
}

}  // namespace

const QList<ArtPicture>& AccountArtPictures() {
  static const QList<ArtPicture> pictures = allPictures();
  return pictures;
}

QString AccountBackgroundName(const QString& window) {
  return QStringLiteral("account_%1_background").arg(window);
}

QString AccountButtonName(const QString& button, const QString& state) {
  return QStringLiteral("account_button_%1_%2").arg(button, state);
}

}  // namespace vm
