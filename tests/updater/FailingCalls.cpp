// Linked into the updater's test programs: system calls the install makes
// fail on request, as a full disk, the kernel's hard-link protection or a
// disk without hard links make them fail. VM_TEST_FAIL_CALL holds
// "<call>:<error number>[:<part of the name>]", for example "linkat:1" (every
// hard link refused) or "mkdtemp:28:update-replaced-" (no room for the backup
// folder); unset, every call goes to the C library.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// True when the call named `call`, on a path holding the wanted name part,
// is to fail; errno is then set.
bool failing(const char* call, const char* path) {
  const char* wanted = std::getenv("VM_TEST_FAIL_CALL");
  if (!wanted || !*wanted) return false;
  const std::string spec(wanted);
  const size_t first = spec.find(':');
  if (first == std::string::npos || spec.compare(0, first, call) != 0) return false;
  const size_t second = spec.find(':', first + 1);
  const int error = std::atoi(spec.substr(first + 1, second - first - 1).c_str());
  if (second != std::string::npos && (!path || !std::strstr(path, spec.substr(second + 1).c_str())))
    return false;
  errno = error;
  return true;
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
