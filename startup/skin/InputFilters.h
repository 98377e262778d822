#pragma once
#include <QString>
#include <cstdint>

namespace vm {

// Keyboard filters of the login boxes and the essay input, and the e-mail
// test of the feedback form. The callers put the answer back into the key
// event: 0 drops the key.

// For the character typed into a login box (character code, as a key-press
// event gives it): digits, "-", ".", "_", Backspace (8), Enter (13) and
// Ctrl+V (22) pass; letters pass upper-cased for caseMode "UPPER",
// lower-cased for "LOWER", unchanged for any other mode; the space passes
// only when allowSpace; everything else gives 0.
int16_t FilterLoginKey(int16_t code, const QString& caseMode, bool allowSpace);

// For the key pressed in the essay input (Windows virtual-key code, see
// WindowsKeyCode): letters, digits, the keypad's 1 to 9 and operators, F1 to
// F11, arrows, End, Home, Delete, Backspace, Space, Enter and the comma,
// minus, full-stop, slash and quote keys pass; every other key gives 0.
int16_t FilterEssayKeyCode(int16_t keyCode);

// The Windows virtual-key code of a Qt key (Qt::Key value), so that the key
// filter above sees the codes it is written for. `keypad` tells a key of the
// numeric keypad. Keys without a code of their own give 0.
int16_t WindowsKeyCode(int qtKey, bool keypad);

// False when the address has fewer than 6 characters, holds no "@" or no ".",
// or begins or ends with "@" or "."; true otherwise.
bool IsValidEmail(const QString& address);

}  // namespace vm
