#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>

namespace vm {

// How the program's browser controls treat the addresses they are sent to.

// The scheme under which the program serves the pages it writes into a
// browser control (see WrittenPage.h).
inline constexpr char kWrittenPageScheme[] = "velmora-page";

// The pseudo-URL schemes of the generated pages: links that are commands of
// the program, never addresses to load.
inline constexpr char kCommandScheme[] = "cmd";
inline constexpr char kRemarkScheme[] = "rem";

// True when the text begins with "cmd:" or "rem:" (exact case).
bool IsPseudoUrl(const QString& url);

// The text of a navigation target as the pages wrote it: percent-encoded
// characters (blanks, Chinese words) decoded back.
QString NavigationText(const QUrl& url);

// True for an absolute http or https address with a host (the only
// addresses ever handed to the desktop's external browser).
bool IsWebAddress(const QUrl& url);

// True when `url` lies under one of the roots (a root is an address that ends
// with "/"): same scheme, host and port, and a path that begins with the
// root's path. Empty roots match nothing.
bool IsUnderServerRoot(const QUrl& url, const QStringList& roots);

// The configured server roots of the environment (main server, publisher,
// engine file server, campus account server, web site, web engine).
QStringList ConfiguredServerRoots();

// A command link such as "cmd:show:" is acted on only when the page that
// sent it is one the program wrote itself or a page of a configured server.
bool IsTrustedCommandOrigin(const QUrl& origin, const QStringList& roots);

}  // namespace vm
