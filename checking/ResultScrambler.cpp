#include "checking/ResultScrambler.h"

#include <QStringList>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Cp950.h"

namespace vm {
namespace {

// The scrambler's constants, shared by both directions.
constexpr int kCodeOffset = 29;
constexpr char kMarker = 'K';  // closes every hexadecimal number; not a hex digit
constexpr char kAlphabet[] = "Qm7ZxRa2Lc9VbN0pWe4TfY6gHs1JdK8rUi3MkP5tEo-GnXwSjAvBhCqDlFuIyOz_";
constexpr char kPad = '.';
constexpr int kChecksumModulus = 997;
constexpr int kMinLength = 4;    // shorter code texts are not encoded
constexpr int kClearPrefix = 4;  // characters of the code text kept in front
static_assert(sizeof(kAlphabet) == 65, "the encode alphabet holds 64 characters");

// Rotation amount for a Base64 text of `length` characters: 1 to 13.
int RotationFor(int length) { return (length / 4) % 13 + 1; }

std::array<char, 64>& EncodeTable() {
  static std::array<char, 64> table = [] {
    std::array<char, 64> t{};
    for (int i = 0; i < 64; ++i) t[i] = kAlphabet[i];
    return t;
  }();
  return table;
}

// Character codes in the Big5 code page: single bytes as 0..255, a
// double-byte character as its two-byte code read as a signed 16-bit number.
std::vector<int16_t> Big5Codes(const QString& text) {
  const QByteArray bytes = ToCp950(text);
  std::vector<int16_t> codes;
  codes.reserve(bytes.size());
  for (int i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b >= 0x81 && b <= 0xFE && i + 1 < bytes.size()) {
      const auto trail = static_cast<unsigned char>(bytes[i + 1]);
      codes.push_back(static_cast<int16_t>(static_cast<uint16_t>((b << 8) | trail)));
      ++i;
    } else {
      codes.push_back(b);
    }
  }
  return codes;
}

// Upper-case hex without leading zeros; a negative value as its four
// two's-complement digits.
QString Hex16(int16_t value) { return QString::number(static_cast<uint16_t>(value), 16).toUpper(); }

QString ChecksumDigits(const QString& encoded) {
  float sum = 0.0f;
  for (QChar c : encoded) sum = sum + static_cast<float>(c.unicode());
  const auto whole = static_cast<long long>(std::nearbyint(sum));
  return QString("%1").arg(whole % kChecksumModulus, 3, 10, QChar('0'));
}

bool IsUpperHex(const QString& text) {
  for (QChar c : text) {
    if (!((c >= QChar('0') && c <= QChar('9')) || (c >= QChar('A') && c <= QChar('F')))) {
      return false;
    }
  }
  return true;
}

int IndexInAlphabet(char c) {
  for (int i = 0; i < 64; ++i) {
    if (kAlphabet[i] == c) return i;
  }
  return -1;
}

// Base64 with our alphabet and pad character; empty when malformed.
std::optional<QByteArray> Base64Decode(const QByteArray& text) {
  if (text.size() % 4 != 0) return std::nullopt;
  QByteArray out;
  for (int i = 0; i < text.size(); i += 4) {
    int v[4];
    int pads = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      if (c == kPad) {
        if (i + 4 != text.size() || k < 2) return std::nullopt;
        ++pads;
        v[k] = 0;
        continue;
      }
      if (pads > 0) return std::nullopt;
      v[k] = IndexInAlphabet(c);
      if (v[k] < 0) return std::nullopt;
    }
    out.append(static_cast<char>((v[0] << 2) | (v[1] >> 4)));
    if (pads < 2) out.append(static_cast<char>(((v[1] & 15) << 4) | (v[2] >> 2)));
    if (pads < 1) out.append(static_cast<char>(((v[2] & 3) << 6) | v[3]));
  }
  return out;
}

}  // namespace

void InitBase64Tables() {
  std::array<char, 64>& table = EncodeTable();
  for (int i = 0; i < 64; ++i) table[i] = kAlphabet[i];
}

QString EncodeRotated(const QString& text) {
  if (text.size() < kMinLength) return text;
  const std::array<char, 64>& table = EncodeTable();
  const QByteArray codes = text.toLatin1();
  QByteArray base64;
  base64.reserve((codes.size() + 2) / 3 * 4);
  int i = 0;
  for (; i + 2 < codes.size(); i += 3) {
    const auto a = static_cast<unsigned char>(codes[i]);
    const auto b = static_cast<unsigned char>(codes[i + 1]);
    const auto c = static_cast<unsigned char>(codes[i + 2]);
    base64.append(table[(a >> 2) & 63]);
    base64.append(table[((a << 4) & 48) + ((b >> 4) & 15)]);
    base64.append(table[((b << 2) & 60) + ((c >> 6) & 3)]);
    base64.append(table[c & 63]);
  }
  const int rest = codes.size() - i;
  if (rest == 2) {
    const auto a = static_cast<unsigned char>(codes[i]);
    const auto b = static_cast<unsigned char>(codes[i + 1]);
    base64.append(table[(a >> 2) & 63]);
    base64.append(table[((a << 4) & 48) + ((b >> 4) & 15)]);
    base64.append(table[(b << 2) & 60]);
    base64.append(kPad);
  } else if (rest == 1) {
    const auto a = static_cast<unsigned char>(codes[i]);
    base64.append(table[(a >> 2) & 63]);
    base64.append(table[(a << 4) & 48]);
    base64.append(kPad);
    base64.append(kPad);
  }
  const int r = RotationFor(base64.size());
  const QByteArray rotated =
      r - 1 < base64.size() ? base64.mid(r - 1) + base64.left(r - 1) : base64;
  return text.left(kClearPrefix) + QString("%1").arg(r, 2, 16, QChar('0')).toUpper() +
         QString::fromLatin1(rotated);
}

QString ScrambleText(const QString& text) {
  QString codeText;
  for (int16_t code : Big5Codes(text)) {
    codeText += Hex16(static_cast<int16_t>(code + kCodeOffset));
    codeText += QChar(kMarker);
  }
  const QString encoded = EncodeRotated(codeText);
  return ChecksumDigits(encoded) + encoded;
}

std::optional<QString> DecodeRotated(const QString& text) {
  if (text.size() < kMinLength) return text;
  if (text.size() < kClearPrefix + 2) return std::nullopt;
  bool ok = false;
  const int r = text.mid(kClearPrefix, 2).toInt(&ok, 16);
  const QByteArray rotated = text.mid(kClearPrefix + 2).toLatin1();
  if (!ok || r != RotationFor(rotated.size())) return std::nullopt;
  const int shift = r - 1;
  const QByteArray base64 = shift < rotated.size()
                                ? rotated.right(shift) + rotated.left(rotated.size() - shift)
                                : rotated;
  const std::optional<QByteArray> plain = Base64Decode(base64);
  if (!plain || plain->size() < kMinLength) return std::nullopt;
  const QString decoded = QString::fromLatin1(*plain);
  if (decoded.left(kClearPrefix) != text.left(kClearPrefix)) return std::nullopt;
  return decoded;
}

std::optional<QByteArray> UnscrambleToBig5(const QString& scrambled) {
  if (scrambled.size() < 3) return std::nullopt;
  const QString encoded = scrambled.mid(3);
  if (ChecksumDigits(encoded) != scrambled.left(3)) return std::nullopt;
  const std::optional<QString> codeText = DecodeRotated(encoded);
  if (!codeText) return std::nullopt;
  QByteArray bytes;
  if (codeText->isEmpty()) return bytes;
  if (!codeText->endsWith(QChar(kMarker))) return std::nullopt;
  const QStringList numbers = codeText->chopped(1).split(QChar(kMarker));
  for (const QString& number : numbers) {
    if (number.isEmpty() || number.size() > 4 || !IsUpperHex(number)) return std::nullopt;
    const uint value = number.toUInt(nullptr, 16);
    const auto code = static_cast<int16_t>(static_cast<int16_t>(value) - kCodeOffset);
    if (code >= 0 && code <= 0xFF) {
      bytes.append(static_cast<char>(code));
    } else if (code < 0) {
      const auto pair = static_cast<uint16_t>(code);
      bytes.append(static_cast<char>(pair >> 8));
      bytes.append(static_cast<char>(pair & 0xFF));
    } else {
      return std::nullopt;
    }
  }
  return bytes;
}

std::optional<QString> UnscrambleText(const QString& scrambled) {
  const std::optional<QByteArray> bytes = UnscrambleToBig5(scrambled);
  if (!bytes) return std::nullopt;
  return FromCp950(*bytes);
}

}  // namespace vm
