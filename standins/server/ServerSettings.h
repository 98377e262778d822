#pragma once
#include <QDateTime>
#include <QString>

namespace vm::standin {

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
};

}  // namespace vm::standin
