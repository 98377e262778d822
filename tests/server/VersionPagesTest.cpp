#include "tests/server/ServerFixture.h"

namespace vm::test {
namespace {

using VersionPagesTest = ServerTest;

TEST_F(VersionPagesTest, VersionAnswersTheSettableTextOfEachType) {
  EXPECT_EQ(Post("p_getversion.asp", "type=vlm").body, VM_SERVER_DEFAULT_VERSION);
  server_->SetVersion("vlm", "1.9904.1");
  server_->SetVersion("big", "1.9900.0");
  ExpectReplies("p_getversion.asp", {
                                        {"type=vlm", "1.9904.1"},
                                        {"type=big", "1.9900.0"},
                                        {"type=VLM", "ERR_PARAM"},
                                        {"", "ERR_PARAM"},
                                    });
}

TEST_F(VersionPagesTest, NewsNamesThePageOnlyWhenThereIsNewsForTheProduct) {
  EXPECT_FALSE(Post("p_publisher_news.asp", "softcode=vlm").body.startsWith("OK_"));
  server_->SetNewsAddress("http://127.0.0.1:8750/news/2026.htm");
  EXPECT_EQ(Post("p_publisher_news.asp", "softcode=vlm").body,
            "OK_http://127.0.0.1:8750/news/2026.htm");
  EXPECT_FALSE(Post("p_publisher_news.asp", "softcode=xyz").body.startsWith("OK_"));
}

}  // namespace
}  // namespace vm::test
