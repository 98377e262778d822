#pragma once
#include <QString>

namespace vm {

// The checksum that tells whether the learner's records here and the
// account's copy on the server are still the same. The program and the
// server compute it in the same way from their own rows: the greatest essay
// id (compared as text), the newest correct sentence and the newest wrong
// sentence, each left out when its table has no rows, joined and digested
// with MD5 (32 lower-case hexadecimal digits).

// A sentence as it enters the checksum: trimmed, every blank and every
// U+2019 (the stored apostrophe) removed.
QString ChecksumSentence(const QString& sentence);

// The digest of the three parts; an empty part is a table without rows.
QString SyncChecksum(const QString& greatestEssayId, const QString& newestCorrectSentence,
                     const QString& newestWrongSentence);

}  // namespace vm
