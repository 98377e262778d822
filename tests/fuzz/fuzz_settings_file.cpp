// The key=value file reader and writer on any file content: reading never
// fails, a written value reads back, the writer changes at most the key's own
// line (or appends one) and keeps every other line's bytes, and nothing but
// the file itself is left in its folder.
#include "startup/SetFileLines.h"
#include "startup/SettingsFile.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace vm;

namespace {

bool isBlank(const QByteArray& line) {
  for (char c : line)
    if (c != ' ') return false;
  return true;
}

QList<QByteArray> nonBlankLines(const QString& path) {
  QList<QByteArray> lines;
  for (const QByteArray& line : ReadSetFileByteLines(path))
    if (!isBlank(line)) lines << line;
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString folder = fuzz::FreshFolder("velmora");
  const QString file = folder + "/setup.set";
  fuzz::WriteBytes(file, fuzz::InputBytes(data, size));
  for (const char* key : {"Pno", "NeedSync", "", "publisher"}) ReadWriteSetFile(file, "R", key);

  const QList<QByteArray> before = nonBlankLines(file);
  const QString value = QStringLiteral("v=1 中");
  ReadWriteSetFile(file, "W", "Pno", value);
  fuzz::Check(ReadWriteSetFile(file, "R", "Pno") == value, "a written value reads back");

  const QList<QByteArray> after = ReadSetFileByteLines(file);
  if (after.size() == before.size() + 1) {
    fuzz::Check(after.mid(0, before.size()) == before, "an appended key keeps every line before");
  } else {
    fuzz::Check(after.size() == before.size(), "the writer drops only blank lines");
    int changed = 0;
    for (qsizetype i = 0; i < after.size(); ++i) changed += after[i] != before[i] ? 1 : 0;
    fuzz::Check(changed <= 1, "the writer changes at most the key's own line");
  }
  fuzz::Check(fuzz::TreeOf(folder) == QStringList{"setup.set file"},
              "the writer leaves nothing but the file");
  return 0;
}
