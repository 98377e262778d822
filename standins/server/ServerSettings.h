#pragma once
#include <QDateTime>
#include <QString>
#include <chrono>
#include <cstddef>

namespace vm::standin {

// What one client may hold of the server. A client that sends its request a
// byte now and then would otherwise keep a serving thread for as long as it
// likes (the read time-out starts again with every byte), and a few dozen
// such clients would leave no thread for anyone else.
struct ConnectionLimits {
  // The request line and headers must be in within this time of the
  // request's first byte being awaited.
  std::chrono::milliseconds headerTime{10000};
  // A body must arrive at this average rate at least, after a grace time
  // (a large upload on a slow line still gets through).
  size_t minBodyBytesPerSecond = 16 * 1024;
  std::chrono::milliseconds bodyGraceTime{10000};
  // Open connections from one client address; more are closed at once.
  int connectionsPerAddress = 64;
};

// The values of the local server that the command line or a test sets.
struct ServerSettings {
  // The client key every request must carry as its field `key`; by default
  // the program's build-time key, so that a default server and a default
  // program understand each other.
  QString clientKey = VM_SERVER_DEFAULT_CLIENT_KEY;
  // The SQLite file that keeps accounts and their data; empty keeps them in
  // memory for the life of the server (tests).
  QString dataFile;
  // Answers of p_getversion.asp: the current version and the last version
  // that needs a new installation.
  QString vlmVersion = VM_SERVER_DEFAULT_VERSION;
  QString bigVersion = VM_SERVER_DEFAULT_VERSION;
  // The publisher's news page; empty when there is no news.
  QString newsAddress;
  // The web engine's root that p_all_webengine_get.asp names; empty names
  // this same server.
  QString webEngineRoot;
  // Whether the reachability pages answer "ONLINE".
  bool serverOnline = true;
  bool webEngineOnline = true;
  // The folder of the update packages updater.asp serves (<prefix>-<act>.pkg);
  // empty: updates/ in the server's program folder.
  QString updateFolder;
  // The server's date and time; invalid means the clock.
  QDateTime fixedNow;
  // What one client may hold of the server (tests take short limits).
  ConnectionLimits connectionLimits;
};

}  // namespace vm::standin
