#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace vm {

// One operation for each server page that the windows use. Each sends the
// common request (ServerRequest.h) and answers the decoded reply or a failure
// word; none ever ends the program.

// Campus server look-up: ACServerRoot + "p_server_get.asp" with `regId`.
// The reply, or "ERR_CONNECT_FAILED".
QString GetServerByRegId(const QString& regId);

// The server named by a look-up reply that begins "OK": the reply from its
// fourth character on, blanks trimmed, every "#" removed. Empty for any other
// reply and for a name that is no well-formed host (IsWellFormedHost).
QString ServerNameFromRegReply(const QString& reply);

// Hand-in mark of an essay: ServerUrlRoot + "p_set_essay_work_finalset.asp".
// A reply beginning "OK" means the essay is now the handed-in version; the
// reply, or "ERR_CONNECT_FAILED".
QString SetEssayWorkFinal(const QString& pno, const QString& essayId, const QString& workId);

// Campus login. Sets ServerUrlRoot to "http://" + server + "/" and
// UpdaterUrlRoot to server + "/update" (they stay set), then, when that server
// is online, posts `login` and `password` to "p_getlogin.asp". The reply
// ("OK_...", "SET_...", "ERR_...") or "ERR_CONNECT_FAILED"; a server that is
// no well-formed host answers "ERR_CONNECT_FAILED" and changes no root.
// `timedOut`, when given, tells whether that failure word stands for a
// server that gave no reply in time (the reachability test or the login).
QString CloudLogin(const QString& login, const QString& password, const QString& server,
                   bool* timedOut = nullptr);

// How a translation ended.
enum class TranslationEnd {
  Translated,
  Refused,        // the engine answered without a translation
  NoAnswer,       // the engine or its address could not be reached
  TimedOut,       // TranslationWaitMs passed without an answer
  ProgramEnding,  // the learner ended the program (message 16001)
};

// Translation of a Chinese phrase by the web engine ("p_com_translate.asp").
// The reply without every "OK#" when it begins "OK"; otherwise an empty text.
// The whole translation (the engine's address, its reachability test and the
// translation itself) gets TranslationWaitMs on the clock. `end`, when
// given, tells how it ended.
QString TranslateText(const QString& text, TranslationEnd* end = nullptr);

// Account check of an older account ("p_getauthwithpw.asp"). Like
// SyncUserSettings and UpdateUserAct it removes every "-" and blank from
// `pno`, in the caller's variable too. The reply ("OK...", "ERR_NOTFOUND",
// "ERR_WRONG_PASSWORD"...) or "ERR_CONNECT_FAILED".
QString CheckAccountPassword(QString& pno, const QString& pw);

// Settings mirror ("p_getusersettings.asp"); cleans `pno` in place.
// Direction "w" sends the nine settings items name ":" value joined by "$"
// (the password item always empty: the server's copy never holds it). Any
// other direction reads the server's copy; only for "r" and a reply beginning
// "OK" are the items written into setup.set, and only the nine settings keys
// (an empty `userPW` never replaces the stored password). Does nothing when
// the server is offline. True when the server answered "OK": for "w", the
// server holds the settings sent.
bool SyncUserSettings(QString& pno, const QString& direction);

// The settings mirror's "w" without holding any window: the reachability
// test and then the settings, each sent in the background with the settings
// as they stand now. `done` runs on the window thread with true when the
// server answered "OK", false when it was offline or the request failed.
// Deleting the returned object abandons the send (`done` never runs).
std::unique_ptr<QObject> SendUserSettingsInBackground(const QString& pno,
                                                      std::function<void(bool confirmed)> done);

// Writes the settings items of a read reply of the settings mirror ("OK" and
// one more answer character, then name ":" value items joined by "$") into
// setup.set: only the nine settings keys, and an empty `userPW` never.
void RestoreUserSettings(const QString& reply);

// The server's version text for `type` ("vlm", "big"), or "ERR_CONNECT_FAILED".
QString GetServerVersion(const QString& type);

// Word-bank usage log ("p_update_useract.asp"); cleans `pno` in place. An
// empty text once sent; "ERR_CONNECT_FAILED" when it could not be sent.
QString UpdateUserAct(QString& pno, const QString& act);

// Shows the news page: the news window loads the address, lets window messages
// run once and is shown modally; it returns when the learner closes it.
using NewsWindow = std::function<void(const QString& newsAddress)>;

// The start-up news check ("p_publisher_news.asp"). When the reply begins
// "OK_" and names a well-formed http/https page that differs from the
// `publisher` key of setup.set, `showNews` is called with it. Answers the
// reply, or an empty text for any other reply and on failure. The news is an
// optional request: it changes nothing else, whatever its end.
QString CheckPublisherNews(const NewsWindow& showNews);

// Shows the server's answer to a form posted to `url` with the encoded form
// `body` (application/x-www-form-urlencoded) in the browser window's second
// tab.
using DecodePagePoster = std::function<void(const QString& url, const QByteArray& body)>;

// Posts a scrambled local result page to ServerUrlRoot + "p_decode.asp"
// through the browser window, with the fields `key`, `pno` (UserPno) and
// `code` in the request body (BuildRequestBody), so the server receives them
// exactly as given. No reply is read.
void PostDecodePage(const QString& code, const DecodePagePoster& postInSecondTab);

}  // namespace vm
