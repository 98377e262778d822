#include <gtest/gtest.h>

#include <QString>

#include "startup/MessageTable.h"

namespace vm {
namespace {

struct TextCase {
  const char* id;
  const char* utf8;
};

TEST(MessageTable, MessageTextsAreExactlyTheProgramsTexts) {
  const TextCase cases[] = {
      {"1", "目前網路中斷或傳輸品質不佳，請檢查網路連線"},
      // The blank before the first line break belongs to the text.
      {"4", "目前已有新版程式! \r\n\r\n您是否要現在進行更新?"},
      {"47", "軟體已有重大的變革, 需重新安裝程式！ \r\n\r\n您是否要現在進行下載安裝?"},
      {"471",
       "因為軟體已有重大的變革！\r\n\r\n若未重新安裝程式, 可能產生無法預期的錯誤\r\n"
       "您選擇不更新將無法使用本軟體"},
      {"16", "分析某句子，每次只限一個句子，您可以用滑鼠雙擊某句子啟動"},
      {"14021",
       "本句子有要您注意的地方 (橘色部份)\r\n請檢查是否要修正……\r\n\r\n您要修正此句子嗎？"},
      {"27", "密碼必須為4～12碼之間"},
      {"49",
       "如果您有 Velmora 舊帳號，同步功能可以將其他帳號的使用資料（如您所造的句子及犯錯記錄等）"
       "整合至目前電腦。您要繼續嗎？"},
      {"29851",
       "帳號管理伺服器回報您的帳號不屬於任何伺服器所管理\r\n請您確定所輸入的帳號是正確的。"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(MessageText(c.id).toUtf8(), QByteArray(c.utf8)) << "message " << c.id;
  }
}

TEST(MessageTable, WaitTextsAreExactlyTheProgramsTexts) {
  const TextCase cases[] = {
      {"3000", "正在分析您的句子中...請稍候...."},
      {"3002", "正在上傳造句的分析資料中....\r\n\r\n結束後會自動關閉程式"},
      {"10003", "正在取得中文翻譯中，請稍候...."},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(WaitText(c.id).toUtf8(), QByteArray(c.utf8)) << "wait " << c.id;
  }
}

TEST(MessageTable, IdsAreComparedExactlyAndTablesAreSeparate) {
  // A wait id is no message id and the reverse; ids are text, not numbers.
  const char* noMessage[] = {"", "3000", "01", " 1", "1 ", "16002", "99999"};
  for (const char* id : noMessage) EXPECT_TRUE(MessageText(id).isEmpty()) << id;
  const char* noWait[] = {"", "1", "3006", "03000"};
  for (const char* id : noWait) EXPECT_TRUE(WaitText(id).isEmpty()) << id;
  EXPECT_NE(MessageText("47"), MessageText("471"));
}

TEST(MessageTable, CaptionKindsGiveTheirTitleWords) {
  const TextCase messageTitles[] = {{"0", "訊息"},     {"1", "錯誤"},     {"2", "詢問"},
                                    {"3", "軟體更新"}, {"4", "匯整資料"}, {"5", ""},
                                    {"", ""},          {"00", ""}};
  for (const TextCase& c : messageTitles) {
    EXPECT_EQ(MessageBoxTitle(c.id).toUtf8(), QByteArray(c.utf8)) << "kind " << c.id;
  }
  const TextCase waitTitles[] = {{"0", "請稍候"}, {"1", ""}, {"", ""}};
  for (const TextCase& c : waitTitles) {
    EXPECT_EQ(ProgressBoxTitle(c.id).toUtf8(), QByteArray(c.utf8)) << "kind " << c.id;
  }
}

TEST(MessageTable, CallerDataOfMessages) {
  struct UseCase {
    const char* id;
    const char* captionKind;
    const char* buttons;
    int icon;
  };
  const UseCase cases[] = {
      {"1", "1", "OK", 1},         {"4", "3", "YES_NO", 2},        {"16", "0", "OK", 0},
      {"49", "4", "OK_CANCEL", 2}, {"16001", "2", "OK_CANCEL", 2}, {"2999", "0", "OK", 2},
  };
  for (const UseCase& c : cases) {
    std::optional<MessageUse> use = MessageUseOf(c.id);
    ASSERT_TRUE(use) << c.id;
    EXPECT_EQ(use->captionKind, c.captionKind) << c.id;
    EXPECT_EQ(use->buttons, c.buttons) << c.id;
    EXPECT_EQ(use->icon, c.icon) << c.id;
  }
  EXPECT_FALSE(MessageUseOf("3000"));
}

}  // namespace
}  // namespace vm
