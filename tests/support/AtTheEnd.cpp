#include "tests/support/AtTheEnd.h"

#include <gtest/gtest.h>

namespace vm::test {
namespace {

class ReleaseAtTheEnd : public ::testing::Environment {
 public:
  explicit ReleaseAtTheEnd(std::function<void()> release) : release_(std::move(release)) {}
  void TearDown() override { release_(); }

 private:
  std::function<void()> release_;
};

}  // namespace

bool AtTheEnd(std::function<void()> release) {
  ::testing::AddGlobalTestEnvironment(new ReleaseAtTheEnd(std::move(release)));
  return true;
}

}  // namespace vm::test
