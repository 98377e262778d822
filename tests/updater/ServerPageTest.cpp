/*
 * Writes two packages into the folder the local server serves, then fetches addresses over HTTP
 * and compares status and body.
 */
#include <httplib.h>

#include "tests/updater/UpdaterFixture.h"

namespace vm::test {
namespace {

class UpdaterPageTest : public UpdaterTest {};

TEST_F(UpdaterPageTest, ServesTheAskedPackageByAddressAlone) {
  WriteFile(PackagePath("vlm", "updater"), "update package");
  WriteFile(PackagePath("vlm", "installer"), "setup package");
  WriteFile(JoinPath(scratch_.path(), "secret.pkg"), "outside");
  StartServer();
  httplib::Client client("127.0.0.1", server_->Port());
  // The first two rows differ in path as well as in act: the page answers at the root and below
  // /update/.
  const std::vector<std::pair<std::string, std::pair<int, std::string>>> cases = {
      {"/updater.asp?updater=vlm&act=updater&v=1", {200, "update package"}},
      {"/update/updater.asp?updater=vlm&act=installer&v=1", {200, "setup package"}},
      {"/updater.asp?updater=lxm&act=updater&v=1", {404, "Not Found"}},
      {"/updater.asp?updater=vlm&act=other", {404, "Not Found"}},
      {"/updater.asp?updater=..%2Fsecret&act=updater", {404, "Not Found"}},
  };
  for (const auto& [path, expected] : cases) {
    SCOPED_TRACE(path);
    auto reply = client.Get(path);
    // No reply at all ends the test here, since the lines below read through it.
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, expected.first);
    EXPECT_EQ(reply->body, expected.second);
  }
  // An address that GET answers with 200 is 404 for POST.
  EXPECT_EQ(client.Post("/updater.asp?updater=vlm&act=updater", "", "text/plain")->status, 404);
}

}  // namespace
}  // namespace vm::test
