#pragma once
#include <QDateTime>
#include <QString>
#include <chrono>
#include <cstddef>

namespace vm::standin {

// What clients may hold of the server. A client that sends its request a
// byte now and then would otherwise keep a serving thread for as long as it
// likes (the read time-out starts again with every byte), and a few dozen
// such clients would leave no thread for anyone else. Every local process,
// the program included, connects from 127.0.0.1, so the limits hold for all
// clients together, never per address.
struct ConnectionLimits {
  // The first byte of a request must come within this time of the
  // connection being taken up (or of the answer before it on the same
  // connection).
  std::chrono::milliseconds firstByteTime{1000};
  // The request line and headers must be in within this time of the
  // request's first byte being awaited.
  std::chrono::milliseconds headerTime{10000};
  // A body must arrive at this average rate at least, after a grace time
  // (a large upload on a slow line still gets through).
  size_t minBodyBytesPerSecond = 16 * 1024;
  std::chrono::milliseconds bodyGraceTime{10000};
  // Connections whose request has not yet arrived whole (awaiting its first
  // byte, its headers or its body), all clients together. Past this many the
  // one waiting longest is dropped, so that they never hold more than this
  // share of the serving threads and a connection whose request is in always
  // finds one.
  int arrivingConnections = 128;
  // Past that bound, a connection taken up within this time is dropped only
  // after those that are not (its client may not have sent yet), and so is
  // one whose request is coming in.
  std::chrono::milliseconds newConnectionGrace{100};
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
