#pragma once
#include <QString>

namespace vm {

// The engine-page server keeps the engine's result page of a sentence that
// showed a problem, under the learner's `pnomd5` (MD5 of the account number)
// and the page checksum, so that the report and the essay check can show it
// again later.

inline const QString kEngineHtmRecPage = QStringLiteral("p_all_engine_htm_rec.asp");
inline const QString kEngineHtmShowPage = QStringLiteral("p_all_engine_htm_show.asp");

// The text of an engine page that shows no problem; such a page is not kept.
inline const QString kNoProblemPageText = QString::fromUtf8("本句子沒有發現錯誤");

// True when an engine's result page shows a problem with its sentence: it is
// not empty and lacks kNoProblemPageText.
bool PageShowsAProblem(const QString& page);

// The page checksum: MD5 of the sentence with every space removed, so
// sentences that differ only in their spaces share one page.
QString EnginePageChecksum(const QString& sentence);

// SendServerHtm: posts the page with the form fields `enginever`, `pnomd5`,
// `checksum` and `filestr` (the page text, unchanged) to
// WebEngineFileServerRoot + "p_all_engine_htm_rec.asp" and answers the
// checksum. The form is UTF-8, so a page with characters Big5 cannot hold
// arrives whole. The server's answer is not read: a page that does not arrive is
// lost without a message.
QString SendServerHtm(const QString& filestr, const QString& sentence);

// The page-show address under `root`: the client key, pnomd5, checksum and
// enginever, and `tid` (a fresh record id that makes the address unique)
// when given.
QString EngineHtmShowAddress(const QString& root, const QString& checksum,
                             const QString& tid = QString());

}  // namespace vm
