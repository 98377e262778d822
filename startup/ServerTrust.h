#pragma once
#include <QString>

namespace vm {

// The message that names the server roots the program does not talk to.
inline const QString kForeignServerMessage = QStringLiteral("1002");

// Checks the configured server roots (ServerOwner.h): for every root on a
// loopback port where another user's program listens, the learner is told
// once, with the folder notices of this start, which address and whose
// program it is, and the error output says the same. Nothing is sent there
// (the requests and the browser controls refuse it); when it is the main
// server, a start-up that runs is offline from here on, and its "no
// connection" message is not shown on top (MainServerNotOwn). True when
// every root may be used.
bool NoteForeignServers();

}  // namespace vm
