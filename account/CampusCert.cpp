#include "account/CampusCert.h"

#include <QStringList>

#include "platform/Files.h"
#include "platform/SecretBox.h"
#include "startup/AppState.h"
#include "startup/Environment.h"
#include "startup/SetFileLines.h"
#include "startup/TextUtils.h"

namespace vm {
namespace {

// The maker's own domain. Files written by older versions may name its
// account-management server there; that server is now ACServerRoot.
const QString kMakerDomain = QStringLiteral("orvanta.com");

}  // namespace

QString CampusCertPath() { return JoinPath(DataFolder(), QStringLiteral("vlqcert.set")); }

std::optional<CampusCert> ReadCampusCert(const QString& path) {
  // Only the learner's own file names the server their password goes to.
  if (!IsOwnPlainFile(path)) return std::nullopt;
  const QStringList lines = ReadSetFileLines(path);
  return CampusCert{TrimBlanks(lines.value(0)), TrimBlanks(lines.value(1)),
                    TrimBlanks(lines.value(2))};
}

bool WriteCampusCert(const QString& path, const QString& server, const QString& login,
                     const QString& password) {
  const QString sealed = ProtectSecret(TrimBlanks(password)).value_or(QString());
  // A value can never add a line of its own.
  auto oneLine = [](QString text) {
    text.remove(QChar('\r'));
    text.remove(QChar('\n'));
    return TrimBlanks(text);
  };
  return WriteFileAtomic(path, EncodeSetFileLines({oneLine(server), oneLine(login), sealed}));
}

QString OpenCertPassword(const QString& storedPassword) {
  return TrimBlanks(UnprotectSecret(storedPassword).value_or(QString()));
}

QString ShownCertServer(const QString& storedServer) {
  if (storedServer.contains(kMakerDomain, Qt::CaseInsensitive))
    return HostOfRoot(App().env.ACServerRoot);
  return TrimBlanks(storedServer);
}

QString HostOfRoot(const QString& root) {
  QString host = TrimBlanks(root);
  for (const QString& scheme : {QStringLiteral("http://"), QStringLiteral("https://")}) {
    if (host.startsWith(scheme, Qt::CaseInsensitive)) {
      host = host.mid(scheme.size());
      break;
    }
  }
  return host.section(QChar('/'), 0, 0);
}

}  // namespace vm
