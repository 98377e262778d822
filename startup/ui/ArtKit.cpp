#include "startup/ui/ArtKit.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

namespace vm {

QImage BlankArt(int width, int height, const QColor& fill) {
  QImage image(width, height, QImage::Format_RGB32);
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
