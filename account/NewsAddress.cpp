#include "account/NewsAddress.h"

#include <QUrl>

namespace vm {
namespace {

// The root's address reads the same with and without its closing "/".
QUrl comparable(const QString& address) {
  QUrl url(address);
  if (url.path().isEmpty()) url.setPath("/");
  return url.adjusted(QUrl::NormalizePathSegments);
}

}  // namespace

QString NewsAddressToKeep(const QString& newsAddress, const QString& shownAddress) {
  return comparable(newsAddress) == comparable(shownAddress) ? newsAddress : shownAddress;
}

}  // namespace vm
