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

int16_t FilterInputKey(int16_t keyAscii) {
  static constexpr char kDropped[] = "@!#%^_&*()\"<>/";
  for (const char* c = kDropped; *c; ++c) {
    if (keyAscii == *c) return 0;
  }
  return keyAscii;
}

}  // namespace vm
