/*
 * Signs and checks packages through bytes appended to an archive. Signing writes the version
 * block, hashes the file up to there together with the product field and marker, then writes the
 * trailer. Checking finds the trailer by counting back from the end of the file, repeats the same
 * hash and reads the version only after the signature holds. Both directions share the helpers for
 * padding and hashing, so a change to the layout or the hashed bytes affects signing and checking
 * alike.
 */
#include "updater/PackageSignature.h"

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "platform/FileVersion.h"

namespace vm {
namespace {

// The array holds nine bytes with its terminating NUL; the code copies kFieldBytes of them, so the
// NUL stays out of the block.
constexpr char kVersionMarker[] = "VMPKVER1";
constexpr qint64 kFieldBytes = 8;
constexpr qint64 kVersionTextBytes = kPackageVersionBlockBytes - kFieldBytes;
constexpr qint64 kReadPiece = 64 * 1024;

bool sodiumReady() {
  // The static runs sodium_init once. It returns 1 when the library was already set up, so any
  // result from 0 up counts as ready.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Pads the UTF-8 prefix to eight bytes: "vlm" becomes three letters and five NUL bytes. A prefix
// longer than eight bytes gives an empty array, which signing and checking both refuse.
QByteArray productField(const QString& prefix) {
  QByteArray field = prefix.toUtf8();
  if (field.size() > kFieldBytes) return {};
  field.append(QByteArray(kFieldBytes - field.size(), '\0'));
  return field;
}

QByteArray markerBytes() { return QByteArray(kPackageMarker, kFieldBytes); }

// The version block of a version text; empty when the text is no version or
// too long for it.
QByteArray versionBlock(const QString& version) {
  QByteArray text = version.toLatin1();
  if (text.isEmpty() || text.size() > kVersionTextBytes || !IsVersionText(version)) return {};
  text.append(QByteArray(kVersionTextBytes - text.size(), '\0'));
  return text + QByteArray(kVersionMarker, kFieldBytes);
}

// The version a block names; empty when the bytes are no version block.
QString versionOfBlock(const QByteArray& block) {
  if (block.size() != kPackageVersionBlockBytes ||
      block.mid(kVersionTextBytes) != QByteArray(kVersionMarker, kFieldBytes))
    return {};
  QByteArray text = block.left(kVersionTextBytes);
  const qsizetype end = text.indexOf('\0');
  if (end >= 0) {
    if (text.mid(end).count('\0') != text.size() - end) return {};
    text.truncate(end);
  }
  const QString version = QString::fromLatin1(text);
  return IsVersionText(version) ? version : QString();
}

// Reads `bytes` bytes at `offset` of an open file; short when the file is.
QByteArray readAt(int fd, qint64 offset, qint64 bytes) {
  QByteArray piece(bytes, Qt::Uninitialized);
  qint64 got = 0;
  while (got < bytes) {
    // pread may return fewer bytes than asked, hence the loop. It leaves the descriptor's own
    // position alone. An error and the end of the file both just stop the loop, so callers must
    // look at the length they got.
    const ssize_t n = ::pread(fd, piece.data() + got, static_cast<size_t>(bytes - got),
                              static_cast<off_t>(offset + got));
    if (n <= 0) break;
    got += n;
  }
  piece.truncate(got);
  return piece;
}

// Feeds the first `bytes` bytes of an open file into the signing state.
bool hashArchive(int fd, qint64 bytes, crypto_sign_state& state) {
  // Works in pieces to keep memory use small: 150000 bytes are hashed as 65536, 65536 and 18928.
  // An empty piece before the end fails the whole hash instead of covering fewer bytes than were
  // asked for.
  for (qint64 offset = 0; offset < bytes;) {
    const QByteArray piece = readAt(fd, offset, std::min(bytes - offset, kReadPiece));
    if (piece.isEmpty()) return false;
    crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(piece.constData()),
                       static_cast<unsigned long long>(piece.size()));
    offset += piece.size();
  }
  return true;
}

// Adds the trailer's last 16 bytes to the hash. The signature in front of them is left out, since
// it cannot cover itself.
void hashTail(crypto_sign_state& state, const QByteArray& field) {
  const QByteArray tail = field + markerBytes();
  crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(tail.constData()),
                     static_cast<unsigned long long>(tail.size()));
}

// The values follow the field order of PackageCheck, so reordering that struct breaks this line.
PackageCheck refused(const QString& why) { return {false, 0, {}, why}; }

}  // namespace

SigningKeys NewSigningKeys() {
  SigningKeys keys;
  if (!sodiumReady()) return keys;
  keys.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
  keys.secretKey.resize(crypto_sign_SECRETKEYBYTES);
  crypto_sign_keypair(reinterpret_cast<unsigned char*>(keys.publicKey.data()),
                      reinterpret_cast<unsigned char*>(keys.secretKey.data()));
  return keys;
}

QByteArray PublicKeyOfSecret(const QByteArray& secretKey) {
  if (!sodiumReady() || secretKey.size() != crypto_sign_SECRETKEYBYTES) return {};
  QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, '\0');
  // The secret key carries the public key in its second half, so this call copies it out.
  crypto_sign_ed25519_sk_to_pk(reinterpret_cast<unsigned char*>(publicKey.data()),
                               reinterpret_cast<const unsigned char*>(secretKey.constData()));
  return publicKey;
}

// A failure after the block is written leaves the file changed, which is why writeSigned deletes
// its temporary file when this returns false.
bool AppendPackageSignature(const QString& archivePath, const QString& productPrefix,
                            const QString& version, const QByteArray& secretKey) {
  const QByteArray field = productField(productPrefix);
  const QByteArray block = versionBlock(version);
  if (!sodiumReady() || field.isEmpty() || block.isEmpty() ||
      secretKey.size() != crypto_sign_SECRETKEYBYTES)
    return false;
  QFile file(archivePath);
  // The flush is needed because hashArchive reads through the descriptor and would not see bytes
  // still in QFile's buffer.
  if (!file.open(QIODevice::ReadWrite) || !file.seek(file.size()) ||
      file.write(block) != block.size() || !file.flush())
    return false;
  crypto_sign_state state;
  crypto_sign_init(&state);
  // The size now includes the version block, so the signature covers the version as well.
  if (!hashArchive(file.handle(), file.size(), state)) return false;
  hashTail(state, field);
  QByteArray signature(crypto_sign_BYTES, '\0');
  crypto_sign_final_create(&state, reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                           reinterpret_cast<const unsigned char*>(secretKey.constData()));
  const QByteArray trailer = signature + field + markerBytes();
  return file.seek(file.size()) && file.write(trailer) == trailer.size() && file.flush();
}

PackageCheck VerifyPackage(const QString& packagePath, const QString& productPrefix,
                           const QByteArray& publicKey) {
  QFile file(packagePath);
  if (!file.open(QIODevice::ReadOnly)) return refused("cannot read the package");
  return VerifyPackage(file.handle(), productPrefix, publicKey);
}

PackageCheck VerifyPackage(int packageFd, const QString& productPrefix,
                           const QByteArray& publicKey) {
  const QByteArray field = productField(productPrefix);
  if (!sodiumReady()) return refused("no signature library");
  if (publicKey.size() != crypto_sign_PUBLICKEYBYTES) return refused("no public key");
  struct stat st {};
  if (packageFd < 0 || ::fstat(packageFd, &st) != 0) return refused("cannot read the package");
  // This length still includes the version block. With an 80-byte trailer, a file of 1112 bytes
  // gives 1032 here, and taking off the 32-byte block below leaves 1000 for the archive.
  const qint64 archiveBytes = st.st_size - kPackageTrailerBytes;
  if (archiveBytes <= 0) return refused("no signature");
  const QByteArray trailer = readAt(packageFd, archiveBytes, kPackageTrailerBytes);
  // The offsets follow the trailer's layout: signature at 0 to 63, product field at 64, marker at
  // 72.
  if (trailer.size() != kPackageTrailerBytes || trailer.mid(72) != markerBytes())
    return refused("no signature");
  if (field.isEmpty() || trailer.mid(64, kFieldBytes) != field)
    return refused("a package of another product");
  crypto_sign_state state;
  crypto_sign_init(&state);
  if (!hashArchive(packageFd, archiveBytes, state)) return refused("cannot read");
  hashTail(state, field);
  if (crypto_sign_final_verify(&state, reinterpret_cast<const unsigned char*>(trailer.constData()),
                               reinterpret_cast<const unsigned char*>(publicKey.constData())) != 0)
    return refused("wrong signature");
  // The version block is read after the signature held, so it is the signed one.
  const qint64 withoutBlock = archiveBytes - kPackageVersionBlockBytes;
  const QString version =
      withoutBlock > 0 ? versionOfBlock(readAt(packageFd, withoutBlock, kPackageVersionBlockBytes))
                       : QString();
  // Without a valid version block the package is still accepted, and the whole signed length
  // counts as the archive.
  if (version.isEmpty()) return {true, archiveBytes, {}, {}};
  return {true, withoutBlock, version, {}};
}

// `archiveBytes` must come from a successful VerifyPackage: the version block then goes with the
// trailer. truncate would lengthen the file if given a larger number.
bool StripPackageSignature(const QString& packagePath, qint64 archiveBytes) {
  return ::truncate(QFile::encodeName(packagePath).constData(), archiveBytes) == 0;
}

}  // namespace vm
