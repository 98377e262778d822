#include "records/ui/ErrStatsPictures.h"

#include <QBuffer>
#include <QHash>
#include <QImage>

#include "platform/Files.h"
#include "records/ui/ErrStatsArt.h"
#include "startup/ui/SkinPictures.h"

namespace vm {
namespace {

// The picture's image: the file the build wrote, or drawn when it is
// missing or unreadable.
QImage pictureImage(const QString& name) {
  for (const ErrStatsArtPicture& picture : ErrStatsArtPictures()) {
    if (picture.name != name) continue;
    const QImage stored(JoinPath(JoinPath(ProgramFolder(), "ui"), picture.fileName));
    return stored.isNull() ? picture.draw() : stored;
  }
  return {};
}

}  // namespace

QPixmap ErrStatsPicture(const QString& name) {
  static QHash<QString, QPixmap> store;
  auto found = store.constFind(name);
  if (found != store.constEnd()) return *found;
  const QPixmap picture = CutMagenta(QPixmap::fromImage(pictureImage(name)));
  store.insert(name, picture);
  return picture;
}

QString ErrStatsPictureDataUrl(const QString& name) {
  static QHash<QString, QString> store;
  auto found = store.constFind(name);
  if (found != store.constEnd()) return *found;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  pictureImage(name).save(&buffer, "PNG");
  const QString url = "data:image/png;base64," + QString::fromLatin1(bytes.toBase64());
  store.insert(name, url);
  return url;
}

}  // namespace vm
