#include "platform/SecretBox.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <array>

#include "platform/Files.h"

namespace vm {
namespace {

const QString kMarker = QStringLiteral("vmsb1:");
const char* const kKeyFileName = "secret.key";

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Wipes the key from memory when it goes out of scope.
struct KeyHolder {
  Key key{};
  ~KeyHolder() { sodium_memzero(key.data(), key.size()); }
};

bool readWhole(int fd, unsigned char* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t r = ::read(fd, out + done, size - done);
    if (r <= 0) return false;
    done += static_cast<size_t>(r);
  }
  unsigned char extra;
  return ::read(fd, &extra, 1) == 0;  // a longer file is not our key
}

// Reads the key file; it must be a regular file of the user, of key size.
bool readKey(const QByteArray& path, Key& key) {
  int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
            static_cast<size_t>(st.st_size) == key.size();
  // Nobody else may read it; tighten a key file that was loosened by hand.
  if (ok && (st.st_mode & 077) != 0) ok = ::fchmod(fd, 0600) == 0;
  ok = ok && readWhole(fd, key.data(), key.size());
  ::close(fd);
  return ok;
}

// Creates the key file once: written under a temporary name and linked into
// place, so a second program starting at the same moment never sees a partial
// key and never replaces one that is already in use.
bool createKey(const QByteArray& path) {
  Key fresh{};
  randombytes_buf(fresh.data(), fresh.size());
  QByteArray temp = path + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, 0600) == 0 &&
            ::write(fd, fresh.data(), fresh.size()) == static_cast<ssize_t>(fresh.size()) &&
            ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  sodium_memzero(fresh.data(), fresh.size());
  if (ok) ::link(temp.constData(), path.constData());  // loses quietly to an existing key
  ::unlink(temp.constData());
  return ok;
}

bool loadKey(Key& key, bool createMissing) {
  if (sodium_init() < 0) return false;
  const QByteArray path = QFile::encodeName(JoinPath(UserConfigFolder(), kKeyFileName));
  if (readKey(path, key)) return true;
  if (!createMissing || FileExists(QFile::decodeName(path))) return false;
  return createKey(path) && readKey(path, key);
}

}  // namespace

bool IsProtectedSecret(const QString& stored) { return stored.startsWith(kMarker); }

std::optional<QString> ProtectSecret(const QString& plain) {
  if (plain.isEmpty()) return QString();
  KeyHolder holder;
  if (!loadKey(holder.key, true)) return std::nullopt;
  QByteArray message = plain.toUtf8();
  QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(message.constData()),
                        static_cast<unsigned long long>(message.size()), nonce, holder.key.data());
  sodium_memzero(message.data(), static_cast<size_t>(message.size()));
  return kMarker + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> UnprotectSecret(const QString& stored) {
  if (!IsProtectedSecret(stored)) return stored;
  auto decoded = QByteArray::fromBase64Encoding(stored.mid(kMarker.size()).toLatin1(),
                                                QByteArray::AbortOnBase64DecodingErrors);
  const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  if (!decoded || decoded.decoded.size() < overhead) return std::nullopt;
  KeyHolder holder;
  if (!loadKey(holder.key, false)) return std::nullopt;
  const QByteArray& sealed = decoded.decoded;
  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
  QByteArray message(sealed.size() - overhead, '\0');
  if (crypto_secretbox_open_easy(
          reinterpret_cast<unsigned char*>(message.data()), nonce + crypto_secretbox_NONCEBYTES,
          static_cast<unsigned long long>(sealed.size() - crypto_secretbox_NONCEBYTES), nonce,
          holder.key.data()) != 0)
    return std::nullopt;
  QString plain = QString::fromUtf8(message);
  sodium_memzero(message.data(), static_cast<size_t>(message.size()));
  return plain;
}

}  // namespace vm
