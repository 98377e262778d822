/*
 * Turns the "cmd:" links of the essay pages into small structs and leaves acting on them to the
 * caller. Both parsers compare in exact case and give Kind None for a link they do not know. The
 * ids of a delete link need a second step, DeletedEssayIds, on the parsed argument.
 */
#include "essay/EssayLinks.h"

#include <QStringList>

namespace vm {
namespace {

const QString kCommand = QStringLiteral("cmd:");
const QString kShow = QStringLiteral("cmd:show:");

QString WithoutShowPrefix(const QString& url) {
  QString essayId = url;
  return essayId.remove(kShow);
}

}  // namespace

TopicLink ParseTopicLink(const QString& url) {
  TopicLink link;
  if (!url.startsWith(kCommand)) return link;
  const QString rest = url.mid(kCommand.size()).trimmed();
  // Four characters take in the colon of "tab:" but not that of "show:": "cmd:show:12" gives
  // "show" and the argument ":12", so that branch takes its argument from the whole link instead.
  const QString command = rest.left(4);
  link.argument = rest.mid(4).trimmed();
  if (command == u"tab:") {
    link.kind = TopicLink::Kind::Tab;
    link.assignmentsTab = url == u"cmd:tab:1";
  } else if (command == u"wid:") {
    link.kind = TopicLink::Kind::Wid;
  } else if (command == u"res:") {
    link.kind = TopicLink::Kind::Res;
  } else if (command == u"col:") {
    link.kind = TopicLink::Kind::Col;
  } else if (command == u"show") {
    link.kind = TopicLink::Kind::Show;
    link.argument = WithoutShowPrefix(url);
  } else if (command == u"del:") {
    link.kind = TopicLink::Kind::Del;
  }
  return link;
}

EssayListLink ParseEssayListLink(const QString& url) {
  EssayListLink link;
  if (url.startsWith(kShow)) {
    link.kind = EssayListLink::Kind::Show;
    link.essayId = WithoutShowPrefix(url);
  } else if (url.startsWith(QLatin1String("cmd:res:"))) {
    link.kind = EssayListLink::Kind::Review;
    link.workId = url.mid(8).trimmed();
  } else if (url.startsWith(QLatin1String("cmd:snd:"))) {
    link.kind = EssayListLink::Kind::HandIn;
    const QString ids = url.mid(8).trimmed();
    // section gives an empty string for a field that is not there: "cmd:snd:7" yields essayId "7"
    // and an empty workId.
    link.essayId = ids.section(QLatin1Char('@'), 0, 0);
    link.workId = ids.section(QLatin1Char('@'), 1, 1);
  }
  return link;
}

QStringList DeletedEssayIds(const QString& argument) {
  QStringList ids;
  for (const QString& part : argument.split(QLatin1Char('|'))) {
    const QString id = part.trimmed();
    if (!id.isEmpty()) ids << id;
  }
  return ids;
}

}  // namespace vm
