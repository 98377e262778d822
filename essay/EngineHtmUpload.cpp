/*
 * Stores an engine's result page on the page server and builds the address that shows it again.
 * Both directions rest on the same pair, the MD5 of UserPno and the page checksum, so the checksum
 * SendServerHtm answers is the one to pass to EngineHtmShowAddress.
 */
#include "essay/EngineHtmUpload.h"

#include "startup/AppState.h"
#include "startup/Md5.h"
#include "startup/ServerRequest.h"

namespace vm {

bool PageShowsAProblem(const QString& page) {
  return !page.isEmpty() && !page.contains(kNoProblemPageText);
}

QString EnginePageChecksum(const QString& sentence) {
  // The copy keeps the caller's sentence intact, since remove() edits in place. Only the plain
  // space goes: "He is" and "Heis" give one checksum, while a tab or line break still changes it.
  return MD5(QString(sentence).remove(QChar(' ')));
}

QString SendServerHtm(const QString& filestr, const QString& sentence) {
  const QString checksum = EnginePageChecksum(sentence);
  const Environment& env = App().env;
  SendServerRequest(env.WebEngineFileServerRoot + kEngineHtmRecPage,
                    {{"enginever", env.EngineVersion},
                     {"pnomd5", MD5(App().account.UserPno)},
                     {"checksum", checksum},
                     {"filestr", filestr}},
                    FormEncoding::Utf8);
  return checksum;
}

QString EngineHtmShowAddress(const QString& root, const QString& checksum, const QString& tid) {
  // The digests and ids are plain; the key and the version are written as
  // form values, so that neither can change the address's fields.
  auto value = [](const QString& text) { return QString::fromLatin1(EncodeFormValue(text)); };
  QString address = root + kEngineHtmShowPage + "?key=" + value(ClientKey()) +
                    "&pnomd5=" + MD5(App().account.UserPno) + "&checksum=" + checksum +
                    "&enginever=" + value(App().env.EngineVersion);
  if (!tid.isEmpty()) address += "&tid=" + tid;
  return address;
}

}  // namespace vm
