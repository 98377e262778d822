#pragma once
#include <QString>
#include <optional>

namespace vm {

// vlqcert.set: what the campus login remembers for the next start, in the
// data folder beside setup.set. Three lines in the system code page, each
// ended by CR LF: the server as the window showed it, the login, and the
// password sealed for this user (never in clear).
struct CampusCert {
  QString server;
  QString login;
  QString storedPassword;  // the third line as stored: sealed, or an older plain one
};

// The file's path: the data folder + "/vlqcert.set".
QString CampusCertPath();

// The three lines, each trimmed of blanks; a missing line is empty. No value
// when the file does not exist or is not the user's own plain file
// (IsOwnPlainFile).
std::optional<CampusCert> ReadCampusCert(const QString& path);

// Creates or replaces the file with the server, the login and the password
// (all trimmed); the password is sealed first, and when it cannot be sealed
// the third line stays empty. False when the file could not be written; the
// old file is then kept as it was.
bool WriteCampusCert(const QString& path, const QString& server, const QString& login,
                     const QString& password);

// The password of a stored third line: a sealed value opened, an older plain
// one as it stands, trimmed. Empty when a sealed value cannot be opened.
QString OpenCertPassword(const QString& storedPassword);

// The server to show for a stored first line. A line naming the maker's own
// domain (an account-management address of older versions) gives the host
// of ACServerRoot instead.
QString ShownCertServer(const QString& storedServer);

// The host (and port) of a server root: "http://ac.example:8080/x/" gives
// "ac.example:8080".
QString HostOfRoot(const QString& root);

}  // namespace vm
