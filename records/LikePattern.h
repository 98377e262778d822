#pragma once
#include <QString>

namespace vm {

// A bound LIKE pattern that matches every text beginning with `prefix`: the
// prefix's own wildcards ("%", "_") and the escape character "\" are escaped,
// so a prefix matches itself only. The statement says
//   ... column LIKE ? ESCAPE '\' ...
// (see kLikeEscape). Like every text key, the match ignores case.
QString LikePrefixPattern(const QString& prefix);

inline constexpr char kLikeEscape[] = "ESCAPE '\\'";

}  // namespace vm
