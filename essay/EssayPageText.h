#pragma once
#include <QString>

namespace vm {

// A link text in a hover font for the essay pages (topic lists, essay list):
// `base` colour, yellow while the mouse is over it; the text is written as
// it stands (the caller escapes it with HtmlText). Closes the link around it
// ("</font></a>").
QString HoverFontLink(const QString& base, const QString& text);

}  // namespace vm
