#include "standins/server/PasswordHash.h"

#include <sodium.h>

namespace vm::standin {

QString HashPassword(const QString& password) {
  if (sodium_init() < 0) return {};
  const QByteArray bytes = password.toUtf8();
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                        crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return {};
  return QString::fromLatin1(hash);
}

bool PasswordMatches(const QString& hash, const QString& password) {
  if (hash.isEmpty() || sodium_init() < 0) return false;
  const QByteArray stored = hash.toLatin1();
  const QByteArray bytes = password.toUtf8();
  return crypto_pwhash_str_verify(stored.constData(), bytes.constData(),
                                  static_cast<unsigned long long>(bytes.size())) == 0;
}

}  // namespace vm::standin
