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
  struct Sign {
    char16_t from;
    char to;
  };
  static constexpr Sign kSigns[] = {
      {0x2018, '\''}, {0x2019, '\''}, {0x201C, '"'}, {0x201D, '"'}, {0xFF0C, ','}, {0xFF0E, '.'},
      {0xFF1F, '?'},  {0xFF01, '!'},  {0xFF1B, ';'}, {0xFF1A, ':'}, {0xFF08, '('}, {0xFF09, ')'},
  };
  QString out = text;
  for (const Sign& sign : kSigns) out.replace(QChar(sign.from), QChar(sign.to));
  return out;
}

int16_t FilterInputKey(int16_t keyAscii) {
  static constexpr char kDropped[] = "@!#%^_&*()\"<>/";
  for (const char* c = kDropped; *c; ++c) {
    if (keyAscii == *c) return 0;
  }
  return keyAscii;
}

}  // namespace vm
