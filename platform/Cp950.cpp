#include "platform/Cp950.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace vm {
namespace {

// One converter per direction; iconv descriptors are not thread-safe, so a
// mutex guards them (the stand-in server decodes from several threads).
struct Converter {
  iconv_t cd;
  std::mutex lock;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

Converter& encoder() {
  static Converter c("CP950", "UTF-8");
  return c;
}
Converter& decoder() {
  static Converter c("UTF-8", "CP950");
  return c;
}

// Converts one chunk; returns false when the input could not be converted.
bool convertChunk(Converter& c, const char* in, size_t inLen, QByteArray& out) {
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  char buffer[16];
  char* src = const_cast<char*>(in);
  size_t srcLeft = inLen;
  char* dst = buffer;
  size_t dstLeft = sizeof(buffer);
  size_t r = iconv(c.cd, &src, &srcLeft, &dst, &dstLeft);
  // The converter drops some characters (tag characters) without an error;
  // a character that gives no bytes was not converted either.
  if (r == static_cast<size_t>(-1) || srcLeft != 0 || dstLeft == sizeof(buffer)) return false;
  out.append(buffer, static_cast<int>(sizeof(buffer) - dstLeft));
  return true;
}

}  // namespace

QByteArray ToCp950(const QString& text) {
  QByteArray out;
  out.reserve(text.size() * 2);
  Converter& c = encoder();
  std::lock_guard<std::mutex> guard(c.lock);
  const std::u32string cps = text.toStdU32String();
  for (char32_t cp : cps) {
    if (cp < 0x80) {
      out.append(static_cast<char>(cp));
      continue;
    }
    QByteArray utf8 = QString::fromStdU32String(std::u32string(1, cp)).toUtf8();
    if (!convertChunk(c, utf8.constData(), utf8.size(), out)) out.append('?');
  }
  return out;
}

QString FromCp950(const QByteArray& bytes) {
  QByteArray utf8;
  utf8.reserve(bytes.size() * 2);
  Converter& c = decoder();
  std::lock_guard<std::mutex> guard(c.lock);
  const int n = bytes.size();
  int i = 0;
  while (i < n) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      utf8.append(static_cast<char>(b));
      ++i;
      continue;
    }
    // Lead bytes of CP950 take one trail byte; try the pair, then the byte alone.
    if (i + 1 < n && convertChunk(c, bytes.constData() + i, 2, utf8)) {
      i += 2;
      continue;
    }
    if (convertChunk(c, bytes.constData() + i, 1, utf8)) {
      ++i;
      continue;
    }
    utf8.append("\xEF\xBF\xBD");
    ++i;
  }
  return QString::fromUtf8(utf8);
}

}  // namespace vm
