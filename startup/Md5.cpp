/*
 * Turns a text into a digest in three stages: each UTF-16 unit becomes a 16-bit code, the codes
 * are packed and padded into 32-bit words, and the words are folded sixteen at a time into a
 * four-word state. The state carries over from one block to the next, so blocks must be processed
 * in order. No data outlives a call.
 */
#include "startup/Md5.h"

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Cp950.h"

namespace vm {
namespace {

// The character's code in the system code page, as a signed 16-bit number.
int16_t codePageCode(QChar ch) {
  if (ch.unicode() < 0x80) return static_cast<int16_t>(ch.unicode());
  if (ch.isSurrogate()) return '?';
  const QByteArray bytes = ToCp950(QString(ch));
  // The unsigned cast keeps a single byte of 0x80 or more positive, so only double-byte codes can
  // turn negative and spill sign bits.
  if (bytes.size() == 1) return static_cast<int16_t>(static_cast<unsigned char>(bytes[0]));
  if (bytes.size() == 2)
    return static_cast<int16_t>((static_cast<unsigned char>(bytes[0]) << 8) |
                                static_cast<unsigned char>(bytes[1]));
  return '?';
}

// The message words: codes OR-ed in little-endian positions (sign-extended),
// the padding bit and the bit length, as the server builds them.
std::vector<uint32_t> messageWords(const QString& text) {
  const uint32_t n = static_cast<uint32_t>(text.size());
  // Leaves room for the padding byte and the two length words: 55 units fit in 16 words, while 56
  // need 32.
  const size_t wordCount = ((n + 8) / 64 + 1) * 16;
  std::vector<uint32_t> words(wordCount, 0);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t code = static_cast<uint32_t>(static_cast<int32_t>(codePageCode(text[i])));
    // A code 0xA440 at position 1 becomes 0xFFFFA440 and ORs in 0xFFA44000, so later units of that
    // word cannot clear the high ones.
    words[i / 4] |= code << (8 * (i % 4));
  }
  words[n / 4] |= 0x80u << (8 * (n % 4));
  // The length counts UTF-16 units times eight, not encoded bytes; the next word takes the bits
  // that overflow here.
  words[wordCount - 2] = n * 8u;
  words[wordCount - 1] = n >> 29;
  return words;
}

// `c` must stay within 1 to 31, because shifting a 32-bit value by 32 is undefined; kShifts holds
// 4 to 23.
uint32_t rotateLeft(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

constexpr std::array<uint32_t, 64> kSines = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr std::array<int, 16> kShifts = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

void compressBlock(std::array<uint32_t, 4>& state, const uint32_t* x) {
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t f;
    int g;
    switch (i / 16) {
      case 0:
        f = (b & c) | (~b & d);
        g = i;
        break;
      case 1:
        f = (b & d) | (c & ~d);
        g = (5 * i + 1) % 16;
        break;
      case 2:
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
        break;
      default:
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
        break;
    }
    // Each round cycles through its own four shifts: step 17 reads word 6 and shift entry 5, which
    // is 9.
    const uint32_t rotated = rotateLeft(a + f + kSines[i] + x[g], kShifts[(i / 16) * 4 + i % 4]);
    a = d;
    d = c;
    c = b;
    b = b + rotated;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

QString MD5(const QString& text) {
  const std::vector<uint32_t> words = messageWords(text);
  std::array<uint32_t, 4> state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  for (size_t block = 0; block < words.size(); block += 16) compressBlock(state, &words[block]);
  QString digest;
  // Bytes go out lowest first, so a word 0x67452301 prints as "01234567".
  for (uint32_t word : state)
    for (int byte = 0; byte < 4; ++byte)
      digest += QStringLiteral("%1").arg((word >> (8 * byte)) & 0xFF, 2, 16, QChar('0'));
  return digest;
}

}  // namespace vm
