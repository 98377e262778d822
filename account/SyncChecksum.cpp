/*
 * Strips two sentences to their bare characters and digests them behind the essay id, in a fixed
 * order and with no separator.
 */
#include "account/SyncChecksum.h"

#include "startup/Md5.h"
#include "startup/TextUtils.h"

namespace vm {

// "It’s a pen" becomes "Itsapen".
QString ChecksumSentence(const QString& sentence) {
  QString part = TrimBlanks(sentence);
  part.remove(QChar(' '));
  part.remove(QChar(0x2019));
  return part;
}

QString SyncChecksum(const QString& greatestEssayId, const QString& newestCorrectSentence,
                     const QString& newestWrongSentence) {
  return MD5(TrimBlanks(greatestEssayId) + ChecksumSentence(newestCorrectSentence) +
             ChecksumSentence(newestWrongSentence));
}

}  // namespace vm
