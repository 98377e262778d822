#pragma once
#include <QString>

namespace vm {

// The "cmd:" links of the topic chooser's pages. The command is the four
// characters after "cmd:" (the rest trimmed first), the argument what
// follows them, trimmed; "cmd:show:" links keep the essayId as the link
// holds it (every "cmd:show:" removed, not trimmed).
struct TopicLink {
  enum class Kind {
    None,  // not a "cmd:" link, or an unknown command
    Tab,   // "cmd:tab:" : the page to show
    Wid,   // "cmd:wid:" + workId: start a practice on the topic
    Res,   // "cmd:res:" + workId: the teacher's review
    Col,   // "cmd:col:" + workId: the essays of an assignment, to hand one in
    Show,  // "cmd:show:" + essayId: the report of a practice
    Del,   // "cmd:del:" + essayIds, each followed by "|": delete practices
  };
  Kind kind = Kind::None;
  QString argument;
  // For Tab: only the whole link "cmd:tab:1" selects the assignments page.
  bool assignmentsTab = false;
};
TopicLink ParseTopicLink(const QString& url);

// The "cmd:" links of the essay list's page, recognised by their first
// characters (exact case).
struct EssayListLink {
  enum class Kind {
    None,
    Show,    // "cmd:show:" + essayId (every "cmd:show:" removed)
    Review,  // "cmd:res:" + workId (trimmed)
    HandIn,  // "cmd:snd:" + essayId + "@" + workId
  };
  Kind kind = Kind::None;
  QString essayId;
  QString workId;
};
EssayListLink ParseEssayListLink(const QString& url);

// The essayIds of a delete link's argument: split at "|", each trimmed,
// empty ones (the trailing bar, the box of a handed-in essay) left out.
QStringList DeletedEssayIds(const QString& argument);

}  // namespace vm
