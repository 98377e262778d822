/*
 * Turns a picture's name into a pixmap for widgets or a data URL, taking the file in the ui/
 * folder first and drawing the picture when that gives no image. Results are kept by file name
 * until the program ends, so a file replaced while it runs is not seen once its picture has been
 * loaded. Pixmaps have their magenta cut away; data URLs carry the magenta unchanged.
 */
#include "startup/ui/SkinPictures.h"

#include <QBuffer>
#include <QHash>
#include <QImage>

#include "platform/Files.h"
#include "startup/ui/SkinArt.h"

namespace vm {
namespace {

// Converts to ARGB32 first so that a pixel can become transparent. The comparison ignores the
// pixel's own alpha but needs all three colour channels exact: a shade one step off stays visible.
QImage withMagentaCut(const QImage& picture) {
  QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  const QRgb magenta = kArtMagenta.rgb();
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((line[x] | 0xFF000000u) == magenta) line[x] = qRgba(0, 0, 0, 0);
  }
  return image;
}

QString pictureFile(const ArtPicture& picture) {
  return JoinPath(JoinPath(ProgramFolder(), "ui"), picture.fileName);
}

// Every list writes into the one ui/ folder, so a file name names one
// picture of the whole program.
template <typename Value, typename Make>
Value loadOnce(const QString& fileName, Make make) {
  // Each instantiation has its own store, and every lambda is a type of its own, so pixmaps and
  // data URLs of the same file name never mix.
  static QHash<QString, Value> store;
  auto found = store.constFind(fileName);
  if (found != store.constEnd()) return *found;
  const Value value = make();
  store.insert(fileName, value);
  return value;
}

}  // namespace

QPixmap SkinPicture(const QString& name) { return ArtPixmap(SkinArtPictures(), name); }

QPixmap ArtPixmap(const QList<ArtPicture>& pictures, const QString& name) {
  const ArtPicture* picture = FindArtPicture(pictures, name);
  if (!picture) return {};
  return loadOnce<QPixmap>(picture->fileName, [picture] {
    QImage image(pictureFile(*picture));
    if (image.isNull()) image = picture->draw();
    return QPixmap::fromImage(withMagentaCut(image));
  });
}

QString ArtDataUrl(const QList<ArtPicture>& pictures, const QString& name) {
  const ArtPicture* picture = FindArtPicture(pictures, name);
  if (!picture) return {};
  return loadOnce<QString>(picture->fileName, [picture] {
    // The file as the build wrote it; a picture missing there is drawn.
    QByteArray bytes = ReadFileBytes(pictureFile(*picture)).value_or(QByteArray());
    if (QImage::fromData(bytes).isNull()) {
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      picture->draw().save(&buffer, "PNG");
    }
    const char* type = QImage::fromData(bytes, "JPG").isNull() ? "image/png" : "image/jpeg";
    return QStringLiteral("data:%1;base64,").arg(QLatin1String(type)) +
           QString::fromLatin1(bytes.toBase64());
  });
}

QPixmap CutMagenta(const QPixmap& picture) {
  return QPixmap::fromImage(withMagentaCut(picture.toImage()));
}

QPixmap ExitPicture(int index) { return SkinPicture(index == 1 ? "exit_over" : "exit_normal"); }

// Cutting first lets a picture that still has its magenta and one already cut give the same mask.
QBitmap OpaqueMask(const QPixmap& picture) {
  return QBitmap::fromImage(withMagentaCut(picture.toImage()).createAlphaMask());
}

}  // namespace vm
