// vm_update_pack: the build's tool for signed update packages.
//
//   vm_update_pack keygen <secret-key-file> <public-key-include>
//     Makes a demo key pair once (the secret key as hex, mode 0600, in a
//     private folder) and writes the public key as the include the updater
//     is built with. An existing secret key is kept.
//   vm_update_pack folder <secret-key-file> <prefix> <version> <folder> <output> [excluded name...]
//     A signed package of the folder (the program folder) as version
//     <version>, made only when a file in it is newer than the package or
//     the package is not signed as that version.
//   vm_update_pack archive <secret-key-file> <prefix> <version> <archive> <output>
//     A signed package of an existing archive (the engine archive).
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <cstdio>

#include "platform/Files.h"
#include "updater/PackageMaker.h"
#include "updater/PackageSignature.h"

namespace {

int failWith(const QString& text) {
  std::fprintf(stderr, "vm_update_pack: %s\n", qPrintable(text));
  return 1;
}

QByteArray readSecretKey(const QString& path) {
  const auto text = vm::ReadFileBytes(path);
  return text ? QByteArray::fromHex(text->trimmed()) : QByteArray();
}

int keygen(const QString& secretFile, const QString& include) {
  QByteArray secret = readSecretKey(secretFile);
  if (vm::PublicKeyOfSecret(secret).isEmpty()) {
    const vm::SigningKeys keys = vm::NewSigningKeys();
    secret = keys.secretKey;
    if (!vm::EnsurePrivateFolder(QFileInfo(secretFile).absolutePath()) ||
        !vm::WriteFileAtomic(secretFile, secret.toHex() + '\n', 0600))
      return failWith("cannot write " + secretFile);
  }
  const QByteArray line =
      "#define VELMORA_UPDATE_PUBLIC_KEY \"" + vm::PublicKeyOfSecret(secret).toHex() + "\"\n";
  QDir().mkpath(QFileInfo(include).absolutePath());
  const auto old = vm::ReadFileBytes(include);
  if (old && *old == line) return 0;
  return vm::WriteFileAtomic(include, line, 0644) ? 0 : failWith("cannot write " + include);
}

// True when the output exists and nothing it is made of is newer.
bool isFresh(const QString& output, const QStringList& inputs, const QStringList& excluded,
             const QString& root) {
  const QFileInfo made(output);
  if (!made.exists()) return false;
  for (const QString& input : inputs)
    if (QFileInfo(input).lastModified() > made.lastModified()) return false;
  if (root.isEmpty()) return true;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString top = QDir(root).relativeFilePath(path).section('/', 0, 0);
    if (excluded.contains(top)) continue;
    if (it.fileInfo().lastModified() > made.lastModified()) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  const QString command = args.value(0);
  if (command == "keygen" && args.size() == 3) return keygen(args[1], args[2]);
  if ((command == "folder" && args.size() >= 6) || (command == "archive" && args.size() == 6)) {
    const QByteArray secret = readSecretKey(args[1]);
    if (vm::PublicKeyOfSecret(secret).isEmpty()) return failWith("no secret key in " + args[1]);
    const QString prefix = args[2];
    const QString version = args[3];
    const QString source = args[4];
    const QString output = args[5];
    vm::EnsurePrivateFolder(QFileInfo(output).absolutePath());
    const bool signedAsVersion =
        vm::VerifyPackage(output, prefix, vm::PublicKeyOfSecret(secret)).version == version;
    QString error;
    if (command == "archive") {
      if (signedAsVersion && isFresh(output, {source, args[1]}, {}, {})) return 0;
      return vm::MakeArchivePackage(source, prefix, version, secret, output, &error)
                 ? 0
                 : failWith(error);
    }
    const QStringList excluded = args.mid(6);
    if (signedAsVersion && isFresh(output, {args[1]}, excluded, source)) return 0;
    return vm::MakeFolderPackage(source, excluded, prefix, version, secret, output, &error)
               ? 0
               : failWith(error);
  }
  return failWith(
      "usage: keygen <secret> <include> | folder <secret> <prefix> <version> <folder> <output> "
      "[excluded...] | archive <secret> <prefix> <version> <archive> <output>");
}
