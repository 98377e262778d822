#pragma once
#include <QString>
#include <optional>

#include "checking/EngineAnswer.h"
#include "startup/ServerRequest.h"

namespace vm {

// The web engine's check page, relative to WebEngineRoot.
inline const QString kWebCheckPage = QStringLiteral("p_passWebEngine.asp");

// The fields of a check request after the client key: pno, pnomd5, checksum
// (the MD5 of the sentence without blanks), p1 "beta", p2 "0", p3 the check
// code, cidx "0" and s the sentence. The request layer writes each blank of
// the sentence as "%20".
FormFields WebCheckFields(const QString& sentence, const QString& checkCode);

// Posts a check request to WebEngineRoot + kWebCheckPage; no text when the
// request failed.
std::optional<QString> SendWebCheck(const QString& sentence, const QString& checkCode);

// True when a reply is the engine's answer: it begins "OK_".
bool IsWebEngineAnswer(const QString& reply);

// Reads an answer "OK_" code "#" field 1 "#" ...: fields trimmed of blanks;
// code "0" needs the page (field 2) and may carry the collocation and
// similar-word lists (fields 3 and 4, items joined by "<@>", handed on joined
// by ","); codes "1" and "2" need the error code text, the page and the
// marked sentence (fields 1 to 3). Another code, or too few fields, is no
// usable answer.
std::optional<EngineAnswer> ParseWebEngineAnswer(const QString& reply);

}  // namespace vm
