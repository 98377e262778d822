// Linked into the updater's test programs: system calls the install makes
// fail on request, as a full disk, the kernel's hard-link protection or a
// disk without hard links or permission bits make them fail.
// VM_TEST_FAIL_CALL holds "<call>:<error number>[:<part of the name>]"
// entries separated by ",", for example "linkat:1" (every hard link refused),
// "mkdtemp:28:update-replaced-" (no room for the backup folder) or
// "linkat:1,fchmod:1" (a FAT disk); unset, every call goes to the C library.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

// True when the call named `call`, on a path holding the wanted name part
// (a call without a path matches only an entry without one), is to fail;
// errno is then set.
bool failing(const char* call, const char* path) {
  const char* wanted = std::getenv("VM_TEST_FAIL_CALL");
  if (!wanted || !*wanted) return false;
  std::istringstream entries(wanted);
  for (std::string entry; std::getline(entries, entry, ',');) {
    const size_t first = entry.find(':');
    if (first == std::string::npos || entry.compare(0, first, call) != 0) continue;
    const size_t second = entry.find(':', first + 1);
    if (second != std::string::npos &&
        (!path || !std::strstr(path, entry.substr(second + 1).c_str())))
      continue;
    errno = std::atoi(entry.substr(first + 1, second - first - 1).c_str());
    return true;
  }
  return false;
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  if (failing("linkat", to)) return -1;
  static const auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
  return real(fromFolder, from, toFolder, to, flags);
}

extern "C" char* mkdtemp(char* pattern) {
  if (failing("mkdtemp", pattern)) return nullptr;
  static const auto real = next<char* (*)(char*)>("mkdtemp");
  return real(pattern);
}

extern "C" int mkstemp(char* pattern) {
  if (failing("mkstemp", pattern)) return -1;
  static const auto real = next<int (*)(char*)>("mkstemp");
  return real(pattern);
}

extern "C" int fchmod(int fd, mode_t mode) {
  if (failing("fchmod", nullptr)) return -1;
  static const auto real = next<int (*)(int, mode_t)>("fchmod");
  return real(fd, mode);
}
