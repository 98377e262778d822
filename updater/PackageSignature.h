#pragma once
#include <QByteArray>
#include <QString>

#include "platform/PackageTrailer.h"

namespace vm {

// An update package is a gzip-compressed tar archive, a version block of 32
// bytes and a signature trailer of 80 bytes:
//   24 bytes  the package's version ("2.0.0.1") in ASCII, padded with NUL
//             bytes;
//    8 bytes  version marker "VMPKVER1";
//   64 bytes  Ed25519ph signature (libsodium's multi-part crypto_sign) over
//             the archive bytes, the version block, the product field and
//             the marker;
//    8 bytes  product field: the product prefix ("vlm", "lxm") in UTF-8,
//             padded with NUL bytes;
//    8 bytes  marker "VMPKSIG1".
// The product field keeps a package of one product from being installed as
// another's, the version block an older package from being installed over a
// newer version. Updaters that know no version block take it for bytes after
// the archive, which its reading never reaches, so they still install such a
// package. Downloaded code is never unpacked before its trailer verifies
// against the updater's public key.
inline constexpr qint64 kPackageVersionBlockBytes = 32;

struct SigningKeys {
  QByteArray publicKey;  // 32 bytes
  QByteArray secretKey;  // 64 bytes
};

// A fresh random key pair.
SigningKeys NewSigningKeys();
// The public half of a 64-byte secret key; empty when the key is malformed.
QByteArray PublicKeyOfSecret(const QByteArray& secretKey);

// Appends the version block of `version` (a version text of at most 24
// characters) and the trailer for `productPrefix` to the archive file in place.
bool AppendPackageSignature(const QString& archivePath, const QString& productPrefix,
                            const QString& version, const QByteArray& secretKey);

struct PackageCheck {
  bool ok = false;
  qint64 archiveBytes = 0;  // the length of the archive before the version block
  QString version;          // the signed version; empty for a package without one
  QString error;            // why it was refused, for the caller's own use
};

// Verifies the trailer of a downloaded package against `publicKey` and the
// product it was asked for; the file is read in pieces, never whole.
PackageCheck VerifyPackage(const QString& packagePath, const QString& productPrefix,
                           const QByteArray& publicKey);
// The same for a package held open (read with pread): the caller then
// unpacks the first `archiveBytes` bytes of that same open file, so what is
// installed is what was checked.
PackageCheck VerifyPackage(int packageFd, const QString& productPrefix,
                           const QByteArray& publicKey);

// Cuts the verified trailer off, leaving the plain archive to unpack.
bool StripPackageSignature(const QString& packagePath, qint64 archiveBytes);

}  // namespace vm
