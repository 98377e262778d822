#pragma once
#include <QImage>
#include <QList>
#include <QString>

#include "startup/ui/ArtKit.h"

namespace vm {

// The pictures of the campus login window, drawn in code: the background
// picBG and, for each of the two buttons (0 Login, 1 Exit), its resting
// ("off"), hover ("over") and pressed ("on") picture. The build writes them
// as PNG files into the program folder's ui/; at run time a picture missing
// there is drawn again. Magenta marks the parts that are cut away.
const QList<ArtPicture>& CampusLoginArtPictures();

// Picture names: the background, and button `index` in a state.
QString CampusLoginBackgroundName();
QString CampusLoginButtonName(int index, const QString& state);

}  // namespace vm
