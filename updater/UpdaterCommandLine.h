#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace vm {

// What the updater takes from its command line and its surroundings before
// the update runs; set once, read by the update procedure.
struct UpdaterValues {
  QStringList CommandArgs;   // the words of the command line, index 0 the mode word
  QString UpdateMode;        // the mode word
  QString UpdateServerRoot;  // "http://" + host + "/", or the built-in default root
  QString TempFolder;        // the base folder: downloads, parent of Orvanta and Lexomir
  QString ProductDisplayName;
  QString ProductMsiCode;
  QString DownloadUrl;   // empty when the mode word names no action
  QString DownloadFile;  // empty when the mode word names no action
  QString Prefix() const { return UpdateMode.left(3); }
};

// The built-in update root, "http://" + the build's default update host + "/".
QString DefaultUpdateServerRoot();

// The cache breaker of the download address: the whole seconds from
// 2006-01-01 00:00:00 to `now`, both as the local wall clock shows them,
// followed by "00001".
QString GetUniqueStamp(const QDateTime& now);

// Reads the updater's argument vector (without the program path): the mode
// word and the update host (host[:port][/path], no scheme, no closing "/").
// Empty when there is no argument or every argument is empty: the program
// then ends at once. An empty host counts as no host, so the default root
// serves. `tempFolder` is the base folder the main program uses.
std::optional<UpdaterValues> ReadUpdaterCommandLine(const QStringList& arguments,
                                                    const QString& tempFolder,
                                                    const QDateTime& now);

}  // namespace vm
