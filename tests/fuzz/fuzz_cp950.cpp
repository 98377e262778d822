// The system code page: any bytes decode, and decoded text encodes back to
// bytes that decode to the same text.
#include "platform/Cp950.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace vm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::InputBytes(data, size);
  const QString text = FromCp950(bytes);
  fuzz::Check(text.size() <= bytes.size(), "every character comes from at least one byte");
  if (!text.contains(QChar(0xFFFD)))
    fuzz::Check(FromCp950(ToCp950(text)) == text, "decoded text round-trips");

  // The same bytes read as UTF-8 text: what the code page holds survives,
  // everything else becomes "?".
  const QString utf8 = QString::fromUtf8(bytes);
  const QString back = FromCp950(ToCp950(utf8));
  fuzz::Check(back.toStdU32String().size() == utf8.toStdU32String().size(),
              "encoding keeps one character per character");
  return 0;
}
