#include "records/lookup/WebSourceLists.h"

#include <QStringList>
#include <QUrl>

#include "platform/Files.h"
#include "platform/WaitUntil.h"
#include "startup/AppState.h"
#include "startup/ServerRequest.h"
#include "startup/SetFileLines.h"
#include "startup/TextUtils.h"
#include "startup/browser/BrowserLinks.h"

namespace vm {
namespace {

constexpr int kFieldsOfASite = 4;

// A template is usable when it makes an http or https address.
bool IsSearchTemplate(const QString& urlTemplate) {
  return IsWebAddress(QUrl(QString(urlTemplate).replace(kSearchPlaceholder, QString())));
}

// A name from the server never adds a line to websource.set.
QString OneLine(QString text) {
  text.remove(QLatin1Char('\r'));
  text.remove(QLatin1Char('\n'));
  return text;
}

}  // namespace

QString WebSourceLists::GetCollectUrlSet() {
  // A missing file reads as empty lines: the first sites.
  const QStringList lines = ReadSetFileLines(FilePath());
  for (int set = 0; set < kWebSourceSets; ++set) remembered_[set] = TrimBlanks(lines.value(set));

  if (!IsServerOnline()) {
    // As in a freshly loaded window: nothing listed, nothing selected. The
    // window lives on between openings, so lists of an earlier opening are
    // dropped here; closing then keeps the choices just read.
    for (QList<WebSite>& sites : sites_) sites.clear();
    selected_.fill(-1);
    return kConnectFailed;
  }
  const QString reply = ReplaceSearchPlaceholder(ReplyOrConnectFailed(
      SendServerRequest(App().env.ServerUrlRoot + QStringLiteral("p_getwebhelper.asp"))));
  Fill(reply);
  SelectRemembered();
  return reply;
}

void WebSourceLists::Fill(const QString& reply) {
  for (QList<WebSite>& sites : sites_) sites.clear();
  selected_.fill(-1);
  const QString separator =
      reply.contains(QLatin1String("||")) ? QStringLiteral("||") : QStringLiteral("#");
  for (const QString& record : reply.split(QStringLiteral("<@>"))) {
    if (TrimBlanks(record).isEmpty()) break;
    const QStringList fields = record.split(separator);
    if (fields.size() < kFieldsOfASite) continue;
    const WebSite site{OneLine(fields[0]), fields[2].toLower(), TrimBlanks(fields[3])};
    if (!IsSearchTemplate(site.urlTemplate)) continue;
    if (fields[1].toLower() == QLatin1String("cn")) {
      sites_[kChineseToEnglish] << site;
    } else {
      sites_[kEnglishExamples] << site;
      sites_[kCollocationExamples] << site;
    }
    LetEventsRun();
  }
}

void WebSourceLists::SelectRemembered() {
  for (int set = 0; set < kWebSourceSets; ++set)
    selected_[set] = RememberedIndex(sites_[set], remembered_[set]);
}

void WebSourceLists::Select(int set, int index) {
  if (set < 0 || set >= kWebSourceSets) return;
  selected_[set] = index >= 0 && index < sites_[set].size() ? index : -1;
}

const WebSite* WebSourceLists::Chosen(int set) const {
  if (set < 0 || set >= kWebSourceSets || selected_[set] < 0) return nullptr;
  return &sites_[set][selected_[set]];
}

bool WebSourceLists::SaveChoices() const {
  QStringList lines;
  for (int set = 0; set < kWebSourceSets; ++set) {
    if (const WebSite* site = Chosen(set))
      lines << site->name;
    else
      lines << (sites_[set].isEmpty() ? remembered_[set] : QString());
  }
  return WriteFileAtomic(FilePath(), EncodeSetFileLines(lines));
}

QString WebSourceLists::FilePath() {
  const Environment& env = App().env;
  return JoinPath(JoinPath(env.BaseFolder, env.DataFolderName), QStringLiteral("websource.set"));
}

QString ReplaceSearchPlaceholder(const QString& reply) {
  return QString(reply).replace(QStringLiteral("##String2chk##"), kSearchPlaceholder);
}

int RememberedIndex(const QList<WebSite>& sites, const QString& line) {
  if (sites.isEmpty()) return -1;
  if (line.size() == 1) {
    const char16_t c = line[0].unicode();
    const int position = c >= u'0' && c <= u'9' ? c - u'0' : -1;
    return position >= 0 && position < sites.size() ? position : 0;
  }
  if (line.size() > 1) {
    for (int i = 0; i < sites.size(); ++i)
      if (sites[i].name == line) return i;
  }
  return 0;
}

}  // namespace vm
