// velmora-server: the local stand-in of the maker's server, so that Velmora
// runs on one machine. It serves until interrupted (Ctrl+C or SIGTERM).
#include <malloc.h>
#include <sys/stat.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <csignal>
#include <cstdio>

#include "platform/Files.h"
#include "standins/server/LocalServer.h"

namespace {

QString defaultDataFile() {
  return vm::JoinPath(
      vm::JoinPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                   "velmora-server"),
      "server.sqlite");
}

}  // namespace

int main(int argc, char** argv) {
  // Buffers of 256 KB and more (the bodies of uploads and their decoded
  // forms) are mapped apart and go back to the system when freed. A fixed
  // threshold: the allocator would otherwise raise it after the first large
  // buffer and keep every later one in its serving thread's arena.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  // A few allocator arenas for all serving threads: each thread would
  // otherwise come to its own (up to eight per core), and each keeps what its
  // requests freed, so the server grew with every thread a request landed on.
  mallopt(M_ARENA_MAX, 4);
  // The data file holds password hashes and settings copies: private to the user.
  umask(077);
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("velmora-server");

  QCommandLineParser parser;
  parser.setApplicationDescription("Local stand-in of the Velmora server, on 127.0.0.1.");
  parser.addHelpOption();
  const QCommandLineOption portOption(
      "port", "Port to listen on (default 8750; 0: a free port, named in the line it prints).",
      "port", "8750");
  const QCommandLineOption dataOption("data", "SQLite file that keeps the accounts.", "file",
                                      defaultDataFile());
  const QCommandLineOption keyOption("key", "Client key the requests must carry.", "key",
                                     VM_SERVER_DEFAULT_CLIENT_KEY);
  const QCommandLineOption demoOption(
      "demo", QString("Create the demo account %1 and the demo campus login %2.")
                  .arg(vm::standin::kDemoAccount, vm::standin::kDemoCampusLogin));
  const QCommandLineOption demoPasswordOption("demo-password",
                                              "Password of the demo account (with --demo).",
                                              "password", vm::standin::kDefaultDemoPassword);
  const QCommandLineOption vlmVersionOption("vlm-version", "Current program version.", "version",
                                            VM_SERVER_DEFAULT_VERSION);
  const QCommandLineOption bigVersionOption("big-version",
                                            "Last version that needs a new installation.",
                                            "version", VM_SERVER_DEFAULT_VERSION);
  const QCommandLineOption newsOption("news", "Address of the publisher's news page.", "url");
  const QCommandLineOption updatesOption(
      "updates", "Folder of the update packages (default: updates/ beside the server).", "folder");
  parser.addOptions({portOption, dataOption, keyOption, demoOption, demoPasswordOption,
                     vlmVersionOption, bigVersionOption, newsOption, updatesOption});
  parser.process(app);

  bool portOk = false;
  const int port = parser.value(portOption).toInt(&portOk);
  if (!portOk || port < 0 || port > 65535) {
    std::fprintf(stderr, "velmora-server: the port must be a number from 0 to 65535\n");
    return 2;
  }
  vm::standin::ServerSettings settings;
  settings.clientKey = parser.value(keyOption);
  settings.dataFile = parser.value(dataOption);
  settings.vlmVersion = parser.value(vlmVersionOption);
  settings.bigVersion = parser.value(bigVersionOption);
  settings.newsAddress = parser.value(newsOption);
  settings.updateFolder = parser.value(updatesOption);
  if (settings.clientKey.isEmpty()) {
    std::fprintf(stderr, "velmora-server: the client key must not be empty\n");
    return 2;
  }
  vm::EnsurePrivateFolder(QFileInfo(settings.dataFile).absolutePath());

  vm::standin::LocalServer server(settings);
  if (!server.IsReady()) {
    std::fprintf(stderr, "velmora-server: cannot open the data file %s\n",
                 qPrintable(settings.dataFile));
    return 1;
  }
  if (parser.isSet(demoOption)) {
    if (!server.SeedDemo(parser.value(demoPasswordOption))) {
      std::fprintf(stderr, "velmora-server: cannot create the demo accounts\n");
      return 1;
    }
    std::printf("demo account %s and demo campus login %s are ready\n", vm::standin::kDemoAccount,
                vm::standin::kDemoCampusLogin);
  }

  // The serving thread inherits this mask, so only sigwait below sees the signals.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  if (!server.Start(port)) {
    std::fprintf(stderr, "velmora-server: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::printf("velmora-server listening on %s (data: %s)\n", qPrintable(server.Root()),
              qPrintable(settings.dataFile));
  std::fflush(stdout);

  int received = 0;
  sigwait(&stopSignals, &received);
  server.Stop();
  return 0;
}
