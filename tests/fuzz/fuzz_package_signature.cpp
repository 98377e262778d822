// The update package's signature check on any file: only the one package
// signed with the key verifies, with the version signed into it, and a
// verified package's archive is all the file but its version block and
// trailer.
#include <sodium.h>

#include <QFile>

#include "tests/fuzz/FuzzSupport.h"
#include "updater/PackageSignature.h"

using namespace vm;

namespace {

QByteArray publicKey;
QByteArray signedPackage;  // the seed corpus's package, signed with the key below

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (sodium_init() < 0) return 0;
  // A fixed key pair, so that the package signed here is the seed corpus's.
  unsigned char seed[crypto_sign_SEEDBYTES] = {};
  for (size_t i = 0; i < sizeof(seed); ++i) seed[i] = static_cast<unsigned char>(i * 7 + 1);
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_seed_keypair(pk, sk, seed);
  publicKey = QByteArray(reinterpret_cast<char*>(pk), sizeof(pk));
  const QString path = fuzz::FreshFolder("package") + "/signed.vlm";
  fuzz::WriteBytes(path, QByteArray("an archive of the update, signed"));
  AppendPackageSignature(path, "vlm", "2.0.0.1",
                         QByteArray(reinterpret_cast<char*>(sk), sizeof(sk)));
  signedPackage = fuzz::ReadBytes(path);
  if (const char* seedFile = std::getenv("VELMORA_FUZZ_WRITE_SEED"))
    fuzz::WriteBytes(seedFile, signedPackage);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::InputBytes(data, size);
  const QString path = fuzz::FreshFolder("package") + "/download.vlm";
  fuzz::WriteBytes(path, bytes);
  for (const char* product : {"vlm", "lxm"}) {
    const PackageCheck check = VerifyPackage(path, product, publicKey);
    if (!check.ok) continue;
    fuzz::Check(bytes == signedPackage && QByteArray(product) == "vlm",
                "only the package signed with the key verifies");
    fuzz::Check(check.version == "2.0.0.1", "the signed version is the one signed");
    fuzz::Check(
        check.archiveBytes == bytes.size() - kPackageTrailerBytes - kPackageVersionBlockBytes,
        "the archive is the file but its version block and trailer");
  }
  return 0;
}
