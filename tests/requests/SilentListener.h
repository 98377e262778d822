#pragma once
#include <QString>

namespace vm::test {

// A socket on 127.0.0.1 that listens and never accepts: connections wait in
// its queue and no reply ever comes, as from a server that hangs.
class SilentListener {
 public:
  SilentListener();
  ~SilentListener();
  QString Root() const;

 private:
  int socket_ = -1;
  int port_ = 0;
};

// The root of a port of 127.0.0.1 where nothing listens (a server that is
// down); the port is held for the rest of the test process.
QString ClosedPortRoot();

}  // namespace vm::test
