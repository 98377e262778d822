#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

namespace vm {

class Database;
struct SyncTable;

// The server answers downloads in Big5, so a learner's text with characters
// Big5 cannot hold comes back with "?" in their place; and an essay's two
// texts come back with the bars of a "||" apart ("| |"), and a bar at
// either end apart from the field separator beside it (" |a| "), since "||"
// parts the fields of an essay record. Before a download
// replaces the local tables, the local texts that hold such characters are
// kept here, under their table, day, code (an error sentence's code, an
// essay's id) and the text as the download brings it; a downloaded text
// that matches one takes the local text back (each local text once, so
// that copies stay as many), so that nothing turns into "?" and the
// checksum matches the server's again.
class KeptTexts {
 public:
  // The texts of the three tables that a download cannot bring back as they
  // are; none when a table cannot be read (the download then stores what it
  // gets).
  static KeptTexts Read(Database& db);

  // Adds the texts `other` keeps (another database of the same learner).
  void Add(const KeptTexts& other);

  // The local text for a downloaded `text` (stored form) of `table` with
  // that stored day and code, which no earlier record took; `text` itself
  // when there is none.
  QString Restore(const SyncTable& table, const QString& day, const QString& code,
                  const QString& text);

 private:
  QHash<QString, QStringList> texts_;
};

// The text as it comes back from a Big5 reply.
QString AsBig5Returns(const QString& text);

// An essay text as a download brings it back: from a Big5 reply, with the
// bars of every "||" apart and a space beside a bar at either end.
QString AsEssayTextReturns(const QString& text);

}  // namespace vm
