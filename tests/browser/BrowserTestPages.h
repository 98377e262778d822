#pragma once
#include <QString>

namespace vm::test {

// A page in the program's frame (Big5 declared, white) with the given body.
QString FramedPage(const QString& body);

}  // namespace vm::test
