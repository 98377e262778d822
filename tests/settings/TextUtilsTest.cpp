#include <gtest/gtest.h>

#include "startup/TextUtils.h"
#include "tests/support/ScratchFolder.h"

namespace vm {
namespace {

TEST(TextUtilsTest, AsciiTextAllowsCodesFromSpaceToLowerZ) {
  const struct {
    QString text;
    bool ascii;
  } cases[] = {
      {"", true},
      {"It's 9 o'clock, isn't it? (Yes!) [a] \"b\" ^_`@ z", true},
      {QString::fromUtf8("I like 中文."), false},
      {"tab\there", false},
      {"tilde~", false},
      {"brace{", false},
      {QString::fromUtf8("caf\u00e9"), false},
      {QString::fromUtf8("😀"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsAsciiText(c.text), c.ascii) << c.text.toStdString();
}

TEST(TextUtilsTest, UrlEncodingWritesUtf8BytesOfEachCodePoint) {
  const struct {
    QString text;
    const char* encoded;
  } cases[] = {
      {"", ""},
      {"a b&c=%", "a b&c=%"},
      {QString(QChar(0x00E9)), "%C3%A9"},
      {QString(QChar(0x4E2D)), "%E4%B8%AD"},
      {QString(QChar(0x0905)), "%E0%A4%85"},
      {QString::fromUtf8("😀x"), "%F0%9F%98%80x"},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlEncodeUtf8(c.text), c.encoded) << c.encoded;
}

TEST(TextUtilsTest, ChineseMappingGoesCharacterByCharacter) {
  const QString traditional = QString::fromUtf8("English 與漢語，學習。");
  const QString simplified = QString::fromUtf8("English 与汉语，学习。");
  EXPECT_EQ(ToSimplifiedChinese(traditional), simplified);
  EXPECT_EQ(ToTraditionalChinese(simplified), traditional);
  EXPECT_EQ(ToSimplifiedChinese(""), "");
  const QString mixed = QString::fromUtf8("頭髮 😀 abc");
  EXPECT_EQ(ToSimplifiedChinese(mixed).size(), mixed.size());
}

TEST(TextUtilsTest, Big5ResultPageSkipsItsFirstTwoBytes) {
  test::ScratchFolder scratch;
  const QString page = scratch.file("result.htm");
  test::WriteFile(page, QByteArray("AB<p>\xA4\xA4\xA4\xE5 ok</p>"));
  EXPECT_EQ(ReadBig5TextFile(page), QString::fromUtf8("<p>中文 ok</p>"));
  EXPECT_EQ(ReadBig5TextFile(scratch.file("missing.htm")), "");
}

TEST(TextUtilsTest, TrimBlanksRemovesSpacesOnly) {
  EXPECT_EQ(TrimBlanks("  a b  "), "a b");
  EXPECT_EQ(TrimBlanks("\ta\t"), "\ta\t");
  EXPECT_EQ(TrimBlanks("   "), "");
}

TEST(TextUtilsTest, RemovedUploadMarkerLeavesOneBlank) {
  struct Case {
    const char* text;
    const char* rest;
  };
  const Case cases[] = {
      {"He goes <@> home.", "He goes home."},
      {"My <@>Trip", "My Trip"},
      {"My<@> Trip", "My Trip"},
      {"My<@>Trip", "My Trip"},
      {"a <@> <@> b", "a b"},
      {"a<<@>@>b", "a b"},
      {"<<@>@>", " "},
      {"<@>Trip<@>", " Trip "},
      {"no marker  here", "no marker  here"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WithoutUploadMarker(c.text), QString(c.rest)) << c.text;
}

}  // namespace
}  // namespace vm
