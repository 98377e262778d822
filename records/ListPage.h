#pragma once
#include <QString>

namespace vm {

// The frame of the learner's list pages (the sentence list and the day
// table): the dark page frame, a body that allows no dragging, context menu
// or text selection, and one full-width table. Every line ends with CR LF.
// `head` (style lines) goes before the body; `tableAttributes` are added to
// the table's own.
QString ListPageStart(const QString& head = QString(), const QString& tableAttributes = QString());
QString ListPageEnd();
// ListPageEnd in its two parts: the table's end, then the page's.
QString ListPageTableEnd();
QString ListPageFooter();

// The name and id of row n's check box ("chk" followed by n), which the
// windows walk from 1 to the row count.
QString CheckBoxName(int n);

// The page command of a list page whose check box the learner ticked or
// unticked by hand.
inline constexpr char kRowTickedCommand[] = "cmd:rowTicked";

}  // namespace vm
