/*
 * Builds and posts the check form and turns the raw reply text into an EngineAnswer. The two reply
 * functions are used in order: IsWebEngineAnswer decides whether the caller has to ask again, and
 * ParseWebEngineAnswer then reads the fields. An empty parse result for a reply that passed the
 * first test means that the engine did answer, but not in a usable form.
 */
#include "checking/WebEngineExchange.h"

#include <QStringList>

#include "startup/AppState.h"
#include "startup/Md5.h"
#include "startup/TextUtils.h"

namespace vm {
namespace {

QString fieldOrEmpty(const QStringList& fields, qsizetype i) {
  return i < fields.size() ? fields[i] : QString();
}

QString listForPopup(const QString& list) {
  return QString(list).replace(QStringLiteral("<@>"), QStringLiteral(","));
}

}  // namespace

FormFields WebCheckFields(const QString& sentence, const QString& checkCode) {
  const QString pno = App().account.UserPno;
  return {
      {"pno", pno},   {"pnomd5", MD5(pno)}, {"checksum", MD5(QString(sentence).remove(QChar(' ')))},
      {"p1", "beta"}, {"p2", "0"},          {"p3", checkCode},
      {"cidx", "0"},  {"s", sentence},
  };
}

std::optional<QString> SendWebCheck(const QString& sentence, const QString& checkCode) {
  return SendServerRequest(App().env.WebEngineRoot + kWebCheckPage,
                           WebCheckFields(sentence, checkCode));
}

bool IsWebEngineAnswer(const QString& reply) { return reply.startsWith(QLatin1String("OK_")); }

std::optional<EngineAnswer> ParseWebEngineAnswer(const QString& reply) {
  if (!IsWebEngineAnswer(reply)) return std::nullopt;
  // Empty parts are kept, so positions stay fixed: "OK_0##page" gives "0", "" and "page", and the
  // page is still field 2. The split yields at least one part, so fields[0] exists even for a bare
  // "OK_".
  QStringList fields = reply.mid(3).split(QChar('#'));
  for (QString& field : fields) field = TrimBlanks(field);

  EngineAnswer answer;
  answer.resultCode = fields[0];
  if (answer.resultCode == QLatin1String("0")) {
    if (fields.size() < 3) return std::nullopt;
    answer.errorCodeText = QStringLiteral("0");
    answer.pagePath = fields[2];
    answer.collocations = listForPopup(fieldOrEmpty(fields, 3));
    answer.similarWords = listForPopup(fieldOrEmpty(fields, 4));
    return answer;
  }
  if (answer.resultCode != QLatin1String("1") && answer.resultCode != QLatin1String("2")) {
    return std::nullopt;
  }
  if (fields.size() < 4) return std::nullopt;
  answer.errorCodeText = fields[1];
  answer.pagePath = fields[2];
  answer.markedSentence = fields[3];
  return answer;
}

}  // namespace vm
