/*
 * Filters key codes for text fields, translates Qt keys into Windows key codes and checks the form
 * of an e-mail address. Both filters return the code to use, or 0 for a key to drop. They count
 * differently: FilterLoginKey takes character codes, where upper and lower case letters differ,
 * while the codes FilterEssayKeyCode accepts for arrows and punctuation are the key codes
 * WindowsKeyCode produces. Nothing is remembered between calls.
 */
#include "startup/skin/InputFilters.h"

#include <Qt>

namespace vm {

int16_t FilterLoginKey(int16_t code, const QString& caseMode, bool allowSpace) {
  // Digits, "-", ".", "_" and the control codes 8, 13 and 22 pass whatever the case mode.
  if (code == 13 || code == 8 || code == 22 || (code >= 48 && code <= 57) || code == 45 ||
      code == 46 || code == 95)
    return code;
  if (code == 32) return allowSpace ? code : 0;
  bool upper = code >= 65 && code <= 90;
  bool lower = code >= 97 && code <= 122;
  if (!upper && !lower) return 0;
  // Upper and lower case lie 32 apart, so "a" (97) becomes "A" (65). A mode other than "UPPER" or
  // "LOWER" leaves letters as typed.
  if (caseMode == "UPPER" && lower) return static_cast<int16_t>(code - 32);
  if (caseMode == "LOWER" && upper) return static_cast<int16_t>(code + 32);
  return code;
}

int16_t FilterEssayKeyCode(int16_t k) {
  // In WindowsKeyCode's numbering 35 and 36 are End and Home, 37 to 40 the arrows and 46 Delete;
  // 188 to 191 and 222 are punctuation keys.
  bool keep = (k >= 65 && k <= 90) || (k >= 48 && k <= 57) || (k >= 97 && k <= 122) ||
              (k >= 37 && k <= 40) || k == 35 || k == 36 || k == 46 || k == 8 || k == 32 ||
              k == 13 || k == 188 || k == 189 || k == 190 || k == 191 || k == 222;
  return keep ? k : 0;
}

int16_t WindowsKeyCode(int qtKey, bool keypad) {
  // The keypad comes first because Qt gives its signs the same key values as the main block: Minus
  // is 109 here but 189 below. Keypad 5 gives 96 + 5 = 101.
  if (keypad) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
      return static_cast<int16_t>(96 + qtKey - Qt::Key_0);
    switch (qtKey) {
      case Qt::Key_Asterisk:
        return 106;
      case Qt::Key_Plus:
        return 107;
      case Qt::Key_Minus:
        return 109;
      case Qt::Key_Period:
        return 110;
      case Qt::Key_Slash:
        return 111;
      default:
        break;  // keypad navigation keys map like the main block's
    }
  }
  // Qt's values for letters and digits equal the Windows codes, so they pass unchanged; Qt's
  // values for keys such as Escape are far too large for 16 bits and need the table.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<int16_t>(qtKey);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<int16_t>(qtKey);
  // F5 gives 112 + 4 = 116.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
    return static_cast<int16_t>(112 + qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; Windows has one code for both.
    case Qt::Key_Backtab:
      return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Control:
      return 17;
    case Qt::Key_Alt:
      return 18;
    case Qt::Key_Pause:
      return 19;
    case Qt::Key_CapsLock:
      return 20;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    // The digit keys shifted, and the punctuation keys, shifted or not, of a
    // US keyboard: Windows names the key, not the character.
    case Qt::Key_ParenRight:
      return 48;
    case Qt::Key_Exclam:
      return 49;
    case Qt::Key_At:
      return 50;
    case Qt::Key_NumberSign:
      return 51;
    case Qt::Key_Dollar:
      return 52;
    case Qt::Key_Percent:
      return 53;
    case Qt::Key_AsciiCircum:
      return 54;
    case Qt::Key_Ampersand:
      return 55;
    case Qt::Key_Asterisk:
      return 56;
    case Qt::Key_ParenLeft:
      return 57;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
      return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
      return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
      return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question:
      return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
      return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
      return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
      return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
      return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
      return 222;
    default:
      // Keys without an entry give 0, the value the filters use for a dropped key.
      return 0;
  }
}

bool IsValidEmail(const QString& address) {
  // The length test also guarantees that front() and back() below have a character to read.
  if (address.size() < 6) return false;
  if (!address.contains('@') || !address.contains('.')) return false;
  auto isSign = [](QChar c) { return c == '@' || c == '.'; };
  return !isSign(address.front()) && !isSign(address.back());
}

}  // namespace vm
