#pragma once
#include <QImage>
#include <QList>
#include <QString>
#include <functional>

namespace vm {

// The pictures of the error-statistics window and the error-sentence window,
// drawn in code. The build writes them into the ui/ folder of the program
// folder; at run time a picture missing there is drawn again. Magenta
// (255, 0, 255) marks the parts that are cut away. The folder pictures of
// the statistics page keep their ".gif" names but hold PNG data: browsers
// read a picture by its content.
struct ErrStatsArtPicture {
  QString name;      // the name the windows ask for
  QString fileName;  // the file in ui/
  std::function<QImage()> draw;
};

const QList<ErrStatsArtPicture>& ErrStatsArtPictures();

}  // namespace vm
