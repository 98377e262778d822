#pragma once
#include <QString>

namespace vm::test {

// Creates the learner's empty database (Velmora.mdb) at `path` from the
// program's schema, as the installation ships it. False when the database
// cannot be opened or the schema cannot be read or run.
bool CreateUserDatabase(const QString& path);

}  // namespace vm::test
