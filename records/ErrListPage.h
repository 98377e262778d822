#pragma once
#include <QString>
#include <vector>

#include "records/ErrorStatistics.h"

namespace vm {

// The addresses of the page's folder pictures: a closed and an open category.
struct ErrListPagePictures {
  QString folderOff;
  QString folderOn;
};

// The error-statistics page: a dark page with one row per category (its name
// and count; a click opens or folds its table of codes and sends
// "rem:clear") and, folded away under it, one row per code (its outline and
// count; a click highlights it and sends "rem:errcode:" + code, a double
// click sends "cmd:errcode:" + code). Every value is HTML-escaped; codes and
// ids travel into the page's scripts escaped and into the links
// percent-encoded, so the program reads each link back as written.
QString BuildErrListPage(const std::vector<ErrCategoryCount>& categories,
                         const ErrListPagePictures& pictures);

inline constexpr char kErrCodeCommand[] = "cmd:errcode:";
inline constexpr char kErrCodeRemark[] = "rem:errcode:";
inline constexpr char kClearRemark[] = "rem:clear";

// The link of a code as the page writes it: `scheme` (kErrCodeCommand or
// kErrCodeRemark) followed by the percent-encoded code.
QString ErrCodeLink(const char* scheme, const QString& code);

// What a link of the page asks the window to do.
struct ErrListLink {
  enum class Kind { None, ShowSentences, ChooseCode, ClearChoice };
  Kind kind = Kind::None;
  QString code;
};

// Reads a link as the browser control hands it on (percent-decoded):
// "cmd:errcode:" + code shows the code's sentences, "rem:clear" clears the
// chosen code, "rem:errcode:" + code chooses the code; anything else asks
// for nothing.
ErrListLink ReadErrListLink(const QString& url);

}  // namespace vm
