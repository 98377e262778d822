#include "startup/ui/SkinPictures.h"

#include <QHash>
#include <QImage>

#include "platform/Files.h"
#include "startup/ui/SkinArt.h"

namespace vm {
namespace {

QImage withMagentaCut(const QImage& picture) {
  QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  const QRgb magenta = qRgb(255, 0, 255);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((line[x] | 0xFF000000u) == magenta) line[x] = qRgba(0, 0, 0, 0);
  }
  return image;
}

QImage loadOrDraw(const QString& name) {
  QImage image(JoinPath(JoinPath(ProgramFolder(), "ui"), name + ".png"));
  if (image.isNull()) image = DrawSkinArt(name);
  return withMagentaCut(image);
}

}  // namespace

QPixmap SkinPicture(const QString& name) {
  static QHash<QString, QPixmap> store;
  auto found = store.constFind(name);
  if (found != store.constEnd()) return *found;
  QPixmap picture = QPixmap::fromImage(loadOrDraw(name));
  store.insert(name, picture);
  return picture;
}

QPixmap CutMagenta(const QPixmap& picture) {
  return QPixmap::fromImage(withMagentaCut(picture.toImage()));
}

QPixmap ExitPicture(int index) { return SkinPicture(index == 1 ? "exit_over" : "exit_normal"); }

QBitmap OpaqueMask(const QPixmap& picture) {
  return QBitmap::fromImage(withMagentaCut(picture.toImage()).createAlphaMask());
}

}  // namespace vm
