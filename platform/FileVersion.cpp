/*
 * Checks version texts and orders them by their numbers from left to right, where the first
 * differing pair decides. The comparison validates its texts first, so only digits reach the
 * number conversion.
 */
#include "platform/FileVersion.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace vm {

bool IsVersionText(const QString& text) {
  // The whole text: a line end after the numbers makes no version either.
  static const QRegularExpression pattern(
      QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+(\\.[0-9]+)*")));
  return pattern.match(text).hasMatch();
}

bool IsNewerFileVersion(const QString& version, const QString& than) {
  if (!IsVersionText(version)) return false;
  if (!IsVersionText(than)) return true;
  QStringList a = version.split('.');
  QStringList b = than.split('.');
  // Runs to the end of the longer list, so "1.2" and "1.2.0" come out equal and neither is newer.
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
    qulonglong x = i < a.size() ? a[i].toULongLong() : 0;
    qulonglong y = i < b.size() ? b[i].toULongLong() : 0;
    if (x != y) return x > y;
  }
  return false;
}

}  // namespace vm
