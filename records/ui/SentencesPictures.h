#pragma once
#include <QPixmap>
#include <QString>

namespace vm {

// A picture of the record windows: from the program folder's ui/ when the
// build put it there, otherwise drawn; magenta parts are transparent.
// Pictures are loaded once.
QPixmap SentencesPicture(const QString& name);

}  // namespace vm
