/*
 * Writes a link's text with inline mouse handlers; `base` appears twice because mouse-out must
 * restore it.
 */
#include "essay/EssayPageText.h"

namespace vm {

QString HoverFontLink(const QString& base, const QString& text) {
  return "<font style='color:" + base +
         ";' onmouseover=\"javascript:this.style.color='#FFFF00';\"" +
         " onmouseout=\"javascript:this.style.color='" + base + "';\">" + text + "</font></a>";
}

}  // namespace vm
