#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "records/ui/ErrStatsArt.h"

// Writes the pictures of the error-statistics and error-sentence windows
// into the folder given as the only argument (the build's program folder ui/).
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(".")) return 1;
  for (const vm::ErrStatsArtPicture& picture : vm::ErrStatsArtPictures()) {
    const QString path = folder.filePath(picture.fileName);
    if (!picture.draw().save(path, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
