#include "checking/InputText.h"

namespace vm {

QString NormaliseInputText(const QString& text) {
  QString out = text;
  out.replace(QChar(0x2019), QChar('\''));
  out.replace(QChar(0xFF0C), QChar(','));
  out.replace(QChar(0xFF0E), QChar('.'));
  out.replace(QStringLiteral("  "), QStringLiteral(" "));
  return out;
}

QString AsciiPunctuation(const QString& text) {
  // The full-width block mirrors ASCII 0x21 to 0x7E at this distance.
  constexpr char16_t kFullWidthFirst = 0xFF01, kFullWidthLast = 0xFF5E;
  constexpr char16_t kFullWidthOffset = 0xFF01 - 0x21;
  QString out = text;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    if (u >= kFullWidthFirst && u <= kFullWidthLast) {
      c = QChar(static_cast<char16_t>(u - kFullWidthOffset));
      continue;
    }
    switch (u) {
      case 0x2018:
      case 0x2019:
        c = QChar('\'');
        break;
      case 0x201C:
      case 0x201D:
        c = QChar('"');
        break;
      case 0x3002:  // 。
        c = QChar('.');
        break;
      case 0x3001:  // 、
        c = QChar(',');
        break;
      case 0x3000:  // the ideographic space
        c = QChar(' ');
        break;
      default:
        break;
    }
  }
  return out;
}

bool IsAsciiSign(QChar typed) {
  const QString alone(typed);
  return AsciiPunctuation(alone) != alone;
}

QString NormaliseSentenceText(const QString& text) {
  return NormaliseInputText(AsciiPunctuation(text));
}

int16_t FilterInputKey(int16_t keyAscii) {
  static constexpr char kDropped[] = "@!#%^_&*()\"<>/";
  for (const char* c = kDropped; *c; ++c) {
    if (keyAscii == *c) return 0;
  }
  return keyAscii;
}

}  // namespace vm
