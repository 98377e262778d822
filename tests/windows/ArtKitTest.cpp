#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/Files.h"
#include "startup/ui/ArtKit.h"
#include "startup/ui/SkinPictures.h"
#include "tests/support/ScratchFolder.h"

namespace vm {
namespace {

// Left half magenta (cut away), right half dark blue.
QImage halfMagenta() {
  QImage image = BlankArt(40, 20, Qt::darkBlue);
  QPainter(&image).fillRect(0, 0, 20, 20, kArtMagenta);
  return image;
}

const QList<ArtPicture>& testPictures() {
  static const QList<ArtPicture> pictures{
      {"kit_plain", "kit_plain.png", halfMagenta},
      {"kit_photo", "kit_photo.jpg", halfMagenta},
      {"kit_button", "kit_button.gif", halfMagenta},
  };
  return pictures;
}

TEST(ArtKit, WritesEachPictureInTheFormatItsFileNameAsks) {
  test::ScratchFolder scratch;
  const QString folder = scratch.file("program/ui");
  ASSERT_TRUE(WriteArtPictures(folder, testPictures()));
  struct Case {
    const char* file;
    const char* format;
  };
  // A ".gif" name holds PNG data: browsers read a picture by its content.
  for (const Case c : {Case{"kit_plain.png", "PNG"}, Case{"kit_photo.jpg", "JPG"},
                       Case{"kit_button.gif", "PNG"}}) {
    SCOPED_TRACE(c.file);
    const QByteArray bytes = ReadFileBytes(JoinPath(folder, c.file)).value_or(QByteArray());
    const QImage image = QImage::fromData(bytes, c.format);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(40, 20));
  }

  // A picture that cannot be written names its path.
  test::WriteFile(scratch.file("blocked"), "a file, not a folder");
  QString failed;
  EXPECT_FALSE(WriteArtPictures(scratch.file("blocked/ui"), testPictures(), &failed));
  EXPECT_EQ(failed, scratch.file("blocked/ui"));
}

TEST(ArtKit, PictureMissingInUiIsDrawnWithMagentaCutAway) {
  // The test program's folder has no ui/ pictures of these names.
  const QImage shown = ArtPixmap(testPictures(), "kit_plain").toImage();
  ASSERT_EQ(shown.size(), QSize(40, 20));
  EXPECT_EQ(qAlpha(shown.pixel(5, 10)), 0);
  EXPECT_EQ(shown.pixel(30, 10), QColor(Qt::darkBlue).rgb());
  EXPECT_TRUE(ArtPixmap(testPictures(), "no_such_picture").isNull());

  const QString url = ArtDataUrl(testPictures(), "kit_photo");
  ASSERT_TRUE(url.startsWith("data:image/png;base64,"));
  const QImage data = QImage::fromData(QByteArray::fromBase64(url.mid(22).toLatin1()), "PNG");
  EXPECT_EQ(data.pixel(5, 10), kArtMagenta.rgb());
  EXPECT_TRUE(ArtDataUrl(testPictures(), "no_such_picture").isEmpty());
}

// Pictures laid over others (highlights, icons) start clear; every other
// blank is opaque, so its pixels are exactly the fill.
TEST(ArtKit, BlankIsOpaqueUnlessItsFillIsNot) {
  const QImage clear = BlankArt(8, 4, Qt::transparent);
  EXPECT_TRUE(clear.hasAlphaChannel());
  EXPECT_EQ(qAlpha(clear.pixel(3, 2)), 0);
  const QImage plain = BlankArt(8, 4);
  EXPECT_FALSE(plain.hasAlphaChannel());
  EXPECT_EQ(plain.pixel(3, 2), kArtMagenta.rgb());
}

}  // namespace
}  // namespace vm
