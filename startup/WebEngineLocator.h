#pragma once
#include <QString>
#include <optional>

namespace vm {

// How a search for the web engine ended.
enum class WebEngineSearch {
  Found,   // WebEngineRoot names an engine that answered "ONLINE"
  Failed,  // the address request itself failed; WebEngineRoot is empty
  Ended,   // the learner chose to end the program after message 16001
};

// Asks `root` + "p_all_webengine_get.asp" for the web engine's root. A reply
// beginning "OK" gives the reply without every "OK_", trimmed, when that is a
// well-formed http or https URL; any other reply gives an empty text. No text
// when the request fails.
std::optional<QString> GetWebEngineUrl(const QString& root);

// Renews WebEngineRoot: asks WebEnginePublisherRoot for the address and
// accepts it when the engine there answers. After ten unaccepted tries it
// shows message 16001; "OK" gives ten more tries, any other answer ends the
// program through EndProgramNow().
WebEngineSearch FindWebEngine();

// True when WebEngineRoot + "p_passWebEngine_conn.asp" answers "ONLINE".
// With findFirst the engine is searched for first (FindWebEngine); a search
// that does not find it answers false.
bool IsWebEngineOnline(bool findFirst);

}  // namespace vm
