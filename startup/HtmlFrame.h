#pragma once
#include <QString>

namespace vm {

// The head and foot that frame every HTML page the program writes into one of
// its browser controls. A page is GetHtmlFrame("HEADER", scheme), the caller's
// own body start tag and content, then GetHtmlFrame("FOOTER", "").
//
// part "HEADER": html and head elements (charset big5, empty title) and a style
//   element whose body rule follows the colour scheme: "" the dark scheme,
//   "YELLOW" the light scheme (compared exactly; "yellow" is a colour), any
//   other text the background colour as given.
// part "FOOTER": "</body>" and "</html>".
// any other part (also "header" in lower case): the empty text.
// Every line ends with CR LF.
QString GetHtmlFrame(const QString& part, const QString& scheme);

}  // namespace vm
