// The archive unpacker on any bytes: nothing is ever written outside the
// target folder, and what is unpacked stays inside it (no link leads out).
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/Archive.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace vm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString root = fuzz::FreshFolder("unpack");
  const QString archive = root + "/package.giz";
  const QString target = root + "/target";
  QDir().mkpath(root + "/outside");
  fuzz::WriteBytes(archive, fuzz::InputBytes(data, size));
  QFile::link(root + "/outside", target + "-link");  // a way out, were a name to reach it
  const QStringList before = fuzz::TreeOf(root);

  ExtractArchive(archive, target);

  QStringList after;
  for (const QString& entry : fuzz::TreeOf(root))
    if (!entry.startsWith("target/") && !entry.startsWith("target ")) after << entry;
  QStringList expected = before;
  expected.removeAll("target folder");
  fuzz::Check(after == expected, "nothing is written outside the target folder");

  const QString inside = QDir(target).canonicalPath() + "/";
  for (const QString& entry : fuzz::TreeOf(target)) {
    const QString path = target + "/" + entry.section(' ', 0, -2);
    const QString real = QFileInfo(path).canonicalFilePath();
    fuzz::Check(real.isEmpty() || real.startsWith(inside), "every entry stays inside the target");
  }
  return 0;
}
