/*
 * Joins the build's version numbers into one text and orders version texts; equal texts are not
 * greater.
 */
#include "startup/VersionText.h"

namespace vm {

QString ProgramVersionText() {
  return QStringLiteral("%1.%2.%3")
      .arg(VELMORA_VERSION_MAJOR)
      .arg(VELMORA_VERSION_MINOR)
      .arg(VELMORA_VERSION_REVISION);
}

bool IsGreaterVersionText(const QString& text, const QString& than) {
  return QString::compare(text, than, Qt::CaseSensitive) > 0;
}

}  // namespace vm
