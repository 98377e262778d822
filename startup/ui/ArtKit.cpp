#include "startup/ui/ArtKit.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

namespace vm {

void AppendArtButton(QList<ArtPicture>& pictures,
                     const std::function<QString(const QString& state)>& nameOf,
                     const std::function<QImage(const QString& state)>& draw) {
  for (const QString state : {"off", "over", "on"}) {
    const QString name = nameOf(state);
    pictures.append({name, name + ".png", [draw, state] { return draw(state); }});
  }
}

QImage BlankArt(int width, int height, const QColor& fill) {
  QImage image(width, height,
               fill.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  image.fill(fill);
  return image;
}

QFont ArtFont(const QStringList& families, int pixelSize, bool bold) {
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

QLinearGradient ArtDarkShade(qreal top, qreal bottom) {
  QLinearGradient shade(0, top, 0, bottom);
  shade.setColorAt(0, kArtDarkTop);
  shade.setColorAt(1, kArtDarkFace);
  return shade;
}

QPainterPath PaintArtEdgedShape(QPainter& p, const QRectF& outline, qreal radius, qreal border,
                                const QBrush& face, const QColor& edge) {
  QPainterPath shape;
  shape.addRoundedRect(outline, radius, radius);
  p.fillPath(shape, edge);
  QPainterPath inner;
  inner.addRoundedRect(outline.adjusted(border, border, -border, -border), radius - 1, radius - 1);
  p.fillPath(inner, face);
  return inner;
}

void PaintArtTitleStrip(QPainter& p, int width, int height) {
  p.fillRect(0, 0, width, height, ArtDarkShade(0, height));
  p.fillRect(0, height, width, 2, kArtOrange);
}

const ArtPicture* FindArtPicture(const QList<ArtPicture>& pictures, const QString& name) {
  for (const ArtPicture& picture : pictures)
    if (picture.name == name) return &picture;
  return nullptr;
}

bool WriteArtPictures(const QString& folder, const QList<ArtPicture>& pictures,
                      QString* failedPath) {
  const QDir dir(folder);
  if (!dir.mkpath(".")) {
    if (failedPath) *failedPath = folder;
    return false;
  }
  for (const ArtPicture& picture : pictures) {
    const QString path = dir.filePath(picture.fileName);
    const char* format = picture.fileName.endsWith(".jpg") ? "JPG" : "PNG";
    if (!picture.draw().save(path, format)) {
      if (failedPath) *failedPath = path;
      return false;
    }
  }
  return true;
}

int ArtToolMain(int argc, char** argv, const std::function<const QList<ArtPicture>&()>& pictures) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  QString failed;
  if (!WriteArtPictures(QString::fromLocal8Bit(argv[1]), pictures(), &failed)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(failed));
    return 1;
  }
  return 0;
}

}  // namespace vm
