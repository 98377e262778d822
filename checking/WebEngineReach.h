#pragma once
#include <QString>

namespace vm {

class EngineWaitTimer;

// How the first steps of one round of asking the web engine ended.
enum class WebEngineReach {
  Reached,        // the engine at WebEngineRoot answered "ONLINE"
  NotReached,     // not found or not answering: the round has no answer
  ProgramEnding,  // the learner chose to end the program during the search
};

// The first steps of one round of asking the web engine, each request held to
// what is left of `timer`'s wait: with `findFirst`, WebEngineRoot is renewed
// (FindWebEngine); then the engine there is tested. Once it is reached and
// ShowDetailMessage is on, its address is shown as the detail line of the
// progress box `detailMessageId` (no box when the id is empty).
WebEngineReach ReachWebEngine(const EngineWaitTimer& timer, bool findFirst,
                              const QString& detailMessageId = QString());

}  // namespace vm
