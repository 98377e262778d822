/*
 * Sorts the addresses a browser control meets into command links, web addresses and pages of the
 * configured servers. IsTrustedCommandOrigin accepts the program's own written pages by their
 * scheme and hands any other origin to IsUnderServerRoot, which compares it with each root in
 * turn.
 */
#include "startup/browser/BrowserLinks.h"

#include "platform/HttpClient.h"
#include "startup/AppState.h"

namespace vm {

bool IsPseudoUrl(const QString& url) {
  return url.startsWith(QLatin1String("cmd:")) || url.startsWith(QLatin1String("rem:"));
}

QString NavigationText(const QUrl& url) { return QUrl::fromPercentEncoding(url.toEncoded()); }

bool IsWebAddress(const QUrl& url) { return IsHttpUrl(url.toString(QUrl::FullyEncoded)); }

bool IsUnderServerRoot(const QUrl& url, const QStringList& roots) {
  if (!IsWebAddress(url)) return false;
  for (const QString& text : roots) {
    if (text.trimmed().isEmpty()) continue;
    const QUrl root(text.trimmed());
    if (!IsWebAddress(root)) continue;
    if (root.scheme().compare(url.scheme(), Qt::CaseInsensitive) != 0) continue;
    if (root.host().compare(url.host(), Qt::CaseInsensitive) != 0) continue;
    const int defaultPort = url.scheme().toLower() == QLatin1String("https") ? 443 : 80;
    if (root.port(defaultPort) != url.port(defaultPort)) continue;
    QString rootPath = root.path();
    // The closing slash keeps a root "/app" from matching "/application".
    if (!rootPath.endsWith('/')) rootPath += '/';
    QString path = url.path();
    if (path.isEmpty()) path = QStringLiteral("/");
    // The second test lets "/app" itself count as under the root "/app/".
    if (path.startsWith(rootPath) || path + '/' == rootPath) return true;
  }
  return false;
}

QStringList ConfiguredServerRoots() {
  const Environment& env = App().env;
  return {
      env.ServerUrlRoot, env.WebEnginePublisherRoot, env.WebEngineFileServerRoot, env.ACServerRoot,
      env.WebSiteRoot,   env.WebEngineRoot};
}

bool IsTrustedCommandOrigin(const QUrl& origin, const QStringList& roots) {
  // Written pages carry no http address, so the root comparison would refuse them.
  if (origin.scheme() == QLatin1String(kWrittenPageScheme)) return true;
  return IsUnderServerRoot(origin, roots);
}

}  // namespace vm
