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

// Converts one chunk into `buffer`; the bytes written, or 0 when the input
// could not be converted.
size_t convertChunk(Converter& c, const char* in, size_t inLen, char* buffer, size_t room) {
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in);
  size_t srcLeft = inLen;
  char* dst = buffer;
  size_t dstLeft = room;
  size_t r = iconv(c.cd, &src, &srcLeft, &dst, &dstLeft);
  // The converter drops some characters (tag characters) without an error;
  // a character that gives no bytes was not converted either.
  if (r == static_cast<size_t>(-1) || srcLeft != 0 || dstLeft == room) return 0;
  return room - dstLeft;
}

// Converts one chunk onto the end of `out`; false when it could not be
// converted.
bool convertChunk(Converter& c, const char* in, size_t inLen, QByteArray& out) {
  char buffer[16];
  const size_t written = convertChunk(c, in, inLen, buffer, sizeof(buffer));
  if (written == 0) return false;
  out.append(buffer, static_cast<qsizetype>(written));
  return true;
}

}  // namespace

QByteArray ToCp950(const QString& text) {
  // A character takes at most two bytes in CP950 (a surrogate pair, two
  // units, at most the two of its replacement), so the worst case is known
  // and the bytes are written through a pointer: pages and uploads of
  // thousands of rows are mostly ASCII.
  QByteArray out(text.size() * 2, Qt::Uninitialized);
  char* at = out.data();
  Converter& c = encoder();
  std::unique_lock<std::mutex> guard(c.lock, std::defer_lock);
  const QChar* units = text.constData();
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t unit = units[i].unicode();
    if (unit < 0x80) {
      *at++ = static_cast<char>(unit);
      continue;
    }
    // One code point: a lone surrogate stays one unit and is not converted.
    qsizetype length = 1;
    if (QChar::isHighSurrogate(unit) && i + 1 < n && units[i + 1].isLowSurrogate()) length = 2;
    const QByteArray utf8 = QStringView(units + i, length).toUtf8();
    i += length - 1;
    if (!guard.owns_lock()) guard.lock();
    char buffer[16];
    const size_t written = convertChunk(c, utf8.constData(), utf8.size(), buffer, sizeof(buffer));
    if (written == 0 || written > 2) {
      *at++ = '?';
      continue;
    }
    for (size_t b = 0; b < written; ++b) *at++ = buffer[b];
  }
  out.truncate(at - out.constData());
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
