#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace vm {

class EngineWaitTimer;

// The steps of one call of the local engine program that every local engine
// client shares (the main bar's and the essay's): the program lives in the
// engine folder and talks through the exchange file registry.set.

// One key of the exchange file.
QString ReadExchangeKey(const QString& key);

// Message 13012: the exchange file of a check could not be written (a full
// disk), so its engine is not started.
void TellExchangeFileNotWritten();

// Ends every running engine of that program name and lets them leave the
// process list before a new one starts.
void EndRunningEngines(const QString& program);

// Starts `program` of the engine folder with its one argument. The engine
// runs with the learner's rights, so only a program that the learner alone
// can have put there is started. The process id, or none when the program
// is missing, not the learner's own or not private, or does not start.
std::optional<qint64> StartLocalEngine(const QString& program, const QString& argument);

// How the wait for an engine ended.
enum class EngineWaitEnd { Answered, TimedOut, Interrupted };

struct EngineWaitOutcome {
  EngineWaitEnd end = EngineWaitEnd::TimedOut;
  // The real path of the result page the engine named (inside the engine
  // folder); empty when it answered without one.
  QString resultPage;
};

// Starts the wait timer and waits, letting events run, until the engine
// `pid` has ended and named a usable result page in `htm4chk` (with
// `nilAnswers`, the value "NIL" in any case is an answer without a page),
// until the timer's limit, or until `interrupted` answers true. A result
// found in the round of the last tick still counts; an interruption wins
// over an answer. The timer is stopped on every way out.
EngineWaitOutcome WaitForLocalEngine(qint64 pid, EngineWaitTimer& timer, bool nilAnswers,
                                     const std::function<bool()>& interrupted = {});

}  // namespace vm
