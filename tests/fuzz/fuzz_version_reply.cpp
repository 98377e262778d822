// The server's version reply: the version test and both comparisons take any
// text, and a comparison never holds both ways.
#include "platform/Cp950.h"
#include "startup/VersionText.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace vm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::InputBytes(data, size);
  const qsizetype cut = bytes.indexOf('\n');
  const QString reply = FromCp950(cut < 0 ? bytes : bytes.left(cut));
  const QString other = cut < 0 ? ProgramVersionText() : FromCp950(bytes.mid(cut + 1));

  if (IsVersionText(reply)) {
    fuzz::Check(!reply.isEmpty(), "a version is never empty");
  }
  fuzz::Check(!(IsGreaterVersionText(reply, other) && IsGreaterVersionText(other, reply)),
              "the server's comparison never holds both ways");
  fuzz::Check(!(IsNewerFileVersion(reply, other) && IsNewerFileVersion(other, reply)),
              "the file version comparison never holds both ways");
  fuzz::Check(!IsNewerFileVersion(reply, reply), "no version is newer than itself");
  return 0;
}
