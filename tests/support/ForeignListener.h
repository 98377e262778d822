#pragma once
#include <sys/types.h>

#include <QString>

namespace vm::test {

// A listener of another local user on a free port of 127.0.0.1: a child
// process that takes the user id `uid` (nobody unless told) and counts the
// connections it gets and the bytes sent over them. Only root can be
// another user: elsewhere Started() is false.
class ForeignListener {
 public:
  explicit ForeignListener(uid_t uid = 65534);
  ~ForeignListener();
  ForeignListener(const ForeignListener&) = delete;
  ForeignListener& operator=(const ForeignListener&) = delete;

  bool Started() const { return port_ > 0; }
  int Port() const { return port_; }
  QString Root() const;  // "http://127.0.0.1:<port>/"

  // What the listener got until now: it stops listening, takes what waits
  // in its queue and answers. Asked once.
  struct Got {
    long connections = -1;
    long bytes = -1;
  };
  Got Stop();

 private:
  pid_t child_ = -1;
  int port_ = 0;
  int control_ = -1;  // closed to ask for the count
  int report_ = -1;   // the child's answers: the port, then the count
};

}  // namespace vm::test
