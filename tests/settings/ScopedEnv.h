#pragma once
#include <QByteArray>
#include <cstdlib>

namespace vm::test {

// Sets an environment variable for the life of the object, then puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QByteArray& value) : name_(name) {
    const char* old = std::getenv(name);
    hadOld_ = old != nullptr;
    if (old) old_ = old;
    setenv(name, value.constData(), 1);
  }
  ~ScopedEnv() {
    if (hadOld_)
      setenv(name_, old_.constData(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  QByteArray old_;
  bool hadOld_ = false;
};

}  // namespace vm::test
