#include <gtest/gtest.h>

#include <Qt>

#include "startup/skin/InputFilters.h"

namespace vm {
namespace {

TEST(KeyFilters, LoginKeyKeepsDropsOrChangesCase) {
  struct Case {
    int code;
    const char* mode;
    bool allowSpace;
    int answer;
  };
  const Case cases[] = {
      {'a', "", false, 'a'},      {'A', "", false, 'A'},      {'a', "UPPER", false, 'A'},
      {'Z', "LOWER", false, 'z'}, {'7', "UPPER", false, '7'}, {'A', "UPPER", false, 'A'},
      {'@', "", false, 0},        {'+', "", false, 0},        {' ', "", false, 0},
      {' ', "", true, ' '},       {'-', "", false, '-'},      {'.', "", false, '.'},
      {'_', "", false, '_'},      {8, "", false, 8},          {13, "", false, 13},
      {22, "", false, 22},        {3, "", false, 0},          {'[', "", false, 0},
      {'{', "LOWER", false, 0},   {0x4E2D, "", false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FilterLoginKey(static_cast<int16_t>(c.code), c.mode, c.allowSpace), c.answer)
        << c.code << " " << c.mode << " " << c.allowSpace;
}

TEST(KeyFilters, EssayKeyCodeKeepsOnlyItsKeys) {
  const int kept[] = {65,           90,  48,  57,  101 /* keypad 5 */,
                      116 /* F5 */, 97,  122, 37,  40,
                      35,           36,  46,  8,   32,
                      13,           188, 189, 190, 191,
                      222};
  const int dropped[] = {
      96 /* keypad 0 */, 186 /* semicolon */, 9, 27, 123 /* F12 */, 219, 221, 16, 0, 64, 91};
  for (int k : kept) EXPECT_EQ(FilterEssayKeyCode(static_cast<int16_t>(k)), k) << k;
  for (int k : dropped) EXPECT_EQ(FilterEssayKeyCode(static_cast<int16_t>(k)), 0) << k;
}

TEST(KeyFilters, QtKeysBecomeTheWindowsCodesTheFilterExpects) {
  struct Case {
    int qtKey;
    bool keypad;
    int code;
  };
  const Case cases[] = {
      {Qt::Key_5, true, 101},      {Qt::Key_0, true, 96},          {Qt::Key_5, false, 53},
      {Qt::Key_F5, false, 116},    {Qt::Key_F12, false, 123},      {Qt::Key_Semicolon, false, 186},
      {Qt::Key_Exclam, false, 49}, {Qt::Key_Question, false, 191}, {Qt::Key_Apostrophe, false, 222},
      {Qt::Key_Q, false, 81},      {Qt::Key_Left, true, 37},       {Qt::Key_Delete, false, 46},
      {Qt::Key_Plus, true, 107},   {Qt::Key_Plus, false, 187},     {Qt::Key_Return, false, 13},
      {Qt::Key_Enter, true, 13},   {Qt::Key_Escape, false, 27},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowsKeyCode(c.qtKey, c.keypad), c.code) << c.qtKey;
}

TEST(EmailCheck, IsValidEmailTable) {
  const std::pair<const char*, bool> cases[] = {
      {"a@b.cd", true},  {"ab@c.d", true},  {"a@b.c.", false},          {"@ab.cd", false},
      {".a@bcd", false}, {"abc@d@", false}, {"abcd.e", false},          {"abc@de", false},
      {"a@b.c", false},  {"", false},       {"name@example.com", true},
  };
  for (auto [address, valid] : cases) EXPECT_EQ(IsValidEmail(address), valid) << address;
}

}  // namespace
}  // namespace vm
