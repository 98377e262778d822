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
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= kFullWidthFirst && u <= kFullWidthLast) {
      out += QChar(static_cast<char16_t>(u - kFullWidthOffset));
      continue;
    }
    switch (u) {
      case 0x2018:
      case 0x2019:
        out += QChar('\'');
        break;
      case 0x201C:
      case 0x201D:
        out += QChar('"');
        break;
      case 0x3002:  // 。
        out += QChar('.');
        break;
      case 0x3001:  // 、
        out += QChar(',');
        break;
      case 0x2026:  // … the ellipsis
        out += QStringLiteral("...");
        break;
      case 0x2010:  // hyphen
      case 0x2011:  // non-breaking hyphen
      case 0x2012:  // figure dash
      case 0x2013:  // en dash
      case 0x2014:  // em dash (the input method's "——" is two)
      case 0x2015:  // horizontal bar
      case 0x2212:  // minus sign
      case 0xFE58:  // small em dash
      case 0xFE63:  // small hyphen-minus
        out += QChar('-');
        break;
      // The middle dot parts the names of a foreign name ("John·Smith"): a
      // blank in English.
      case 0x00B7:  // · middle dot
      case 0x2027:  // ‧ hyphenation point, the middle dot of Traditional Chinese
      case 0x30FB:  // ・ katakana middle dot
      case 0x3000:  // the ideographic space
      case 0x00A0:  // no-break space
      case 0x2002:  // en space
      case 0x2003:  // em space
      case 0x2009:  // thin space
      case 0x202F:  // narrow no-break space
        out += QChar(' ');
        break;
      default:
        out += c;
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
