#include "checking/ui/CheckingPictures.h"

#include <QBuffer>
#include <QHash>
#include <QImage>

#include "checking/ui/CheckingArt.h"
#include "platform/Files.h"
#include "startup/ui/SkinPictures.h"

namespace vm {
namespace {

const CheckingArtPicture* findPicture(const QString& name) {
  for (const CheckingArtPicture& picture : CheckingArtPictures())
    if (picture.name == name) return &picture;
  return nullptr;
}

QString pictureFile(const CheckingArtPicture& picture) {
  return JoinPath(JoinPath(ProgramFolder(), "ui"), picture.fileName);
}

QImage loadOrDraw(const QString& name) {
  const CheckingArtPicture* picture = findPicture(name);
  if (!picture) return {};
  QImage image(pictureFile(*picture));
  return image.isNull() ? picture->draw() : image;
}

}  // namespace

QPixmap CheckingPicture(const QString& name) {
  static QHash<QString, QPixmap> store;
  auto found = store.constFind(name);
  if (found != store.constEnd()) return *found;
  const QPixmap picture = CutMagenta(QPixmap::fromImage(loadOrDraw(name)));
  store.insert(name, picture);
  return picture;
}

QString CheckingPictureDataUrl(const QString& name) {
  static QHash<QString, QString> store;
  auto found = store.constFind(name);
  if (found != store.constEnd()) return *found;
  const CheckingArtPicture* picture = findPicture(name);
  if (!picture) return QString();
  // The file as the build wrote it; a picture missing there is drawn.
  QByteArray bytes = ReadFileBytes(pictureFile(*picture)).value_or(QByteArray());
  if (QImage::fromData(bytes).isNull()) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture->draw().save(&buffer, "PNG");
  }
  const char* type = QImage::fromData(bytes, "JPG").isNull() ? "image/png" : "image/jpeg";
  const QString url = QStringLiteral("data:%1;base64,").arg(QLatin1String(type)) +
                      QString::fromLatin1(bytes.toBase64());
  store.insert(name, url);
  return url;
}

}  // namespace vm
