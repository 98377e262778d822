/*
 * Checks a host's shape by pattern, then its optional port by value.
 */
#include "startup/PeerAddress.h"

#include <QRegularExpression>

namespace vm {

bool IsWellFormedHost(const QString& host) {
  static const QRegularExpression form(
      QStringLiteral("^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*(:[0-9]{1,5})?(/[A-Za-z0-9._/-]*)?$"));
  if (!form.match(host).hasMatch()) return false;
  const qsizetype colon = host.indexOf(':');
  if (colon < 0) return true;
  // Cutting at the slash drops the path; five digits can still exceed the range, as 70000 does.
  const int port = host.mid(colon + 1).section('/', 0, 0).toInt();
  return port >= 1 && port <= 65535;
}

}  // namespace vm
