/*
 * Goes through the configured server roots, asks CheckServerUrl who serves each, and gathers those
 * that fail into one folder notice with a line per server. The result also goes into App().env,
 * where a failing main server can turn a running start-up offline.
 */
#include "startup/ServerTrust.h"

#include <QStringList>
#include <QUrl>

#include "platform/ServerOwner.h"
#include "startup/AppState.h"

namespace vm {

bool NoteForeignServers() {
  Environment& env = App().env;
  // The updater's host is a bare host name with its port.
  const QString updateHost = env.UpdaterUrlRoot.isEmpty()
                                 ? QString()
                                 : QStringLiteral("http://") + env.UpdaterUrlRoot + '/';
  QStringList lines;
  QStringList seen;
  for (const QString& root :
       {env.ServerUrlRoot, env.WebEnginePublisherRoot, env.WebEngineFileServerRoot,
        env.ACServerRoot, env.WebSiteRoot, updateHost}) {
    if (root.trimmed().isEmpty()) continue;
    const QUrl url(root.trimmed());
    // The port is always written out, so roots that differ only in path or in a spelled-out
    // default port count as one server and give one line.
    const QString server =
        url.host() + ':' +
        QString::number(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
    if (seen.contains(server)) continue;
    seen << server;
    const ServerOwnerCheck check = CheckServerUrl(root);
    if (check.trusted) continue;
    lines << root.trimmed() + QStringLiteral("：使用者 ") + UserNameOf(check.owner) +
                 QStringLiteral(" 的程式");
    qWarning(
        "Velmora: %s is served by a program of the user %s, not of this user; nothing is "
        "sent there and this start is offline.",
        qPrintable(root.trimmed()), qPrintable(UserNameOf(check.owner)));
  }
  if (lines.isEmpty()) return true;
  env.FolderNotices.push_back(FolderNotice{kForeignServerMessage, lines.join("\r\n"), {}});
  env.MainServerNotOwn = !CheckServerUrl(env.ServerUrlRoot).trusted;
  // Outside a start-up the state stays NotStarting; only a start in progress is set to Offline.
  if (env.MainServerNotOwn && env.StartupReach != StartupServerReach::NotStarting)
    env.StartupReach = StartupServerReach::Offline;
  return false;
}

}  // namespace vm
