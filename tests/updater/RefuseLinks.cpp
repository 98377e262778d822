// A test library loaded before the C library (LD_PRELOAD) into one update
// run: every hard link the run asks for is refused, as the kernel's hard-link
// protection refuses a file of another owner, or as a disk without hard links
// does. VM_TEST_LINK_ERROR names the error (a number; EPERM when unset).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

int refused() {
  const char* wanted = std::getenv("VM_TEST_LINK_ERROR");
  errno = wanted && *wanted ? std::atoi(wanted) : EPERM;
  return -1;
}

}  // namespace

extern "C" int linkat(int, const char*, int, const char*, int) { return refused(); }
