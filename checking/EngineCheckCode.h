#pragma once
#include <QString>

namespace vm {

// The six-digit code a client passes with every check (the local engine's
// argument, the web engine's field p3). Four digits are random and the last
// two are derived from them, so both engines can tell a call of this
// program from a stray one without sharing any state with the client.

// A fresh code for one check.
QString MakeEngineCheckCode();

// True when `code` is six decimal digits whose last two match the first four.
bool IsValidEngineCheckCode(const QString& code);

}  // namespace vm
