// The update downloads the updater asks for: the package file itself.
#include "platform/Files.h"
#include "standins/server/PageTable.h"
#include "standins/server/Pages.h"

namespace vm::standin {
namespace {

// A product prefix names a file, so only letters and digits pass.
bool isPlainPrefix(const QString& prefix) {
  if (prefix.isEmpty() || prefix.size() > 8) return false;
  for (QChar c : prefix)
    if (!(c.isLetterOrNumber() && c.unicode() < 128)) return false;
  return true;
}

// updater.asp?updater=<prefix>&act=updater|installer&v=<stamp>: the file
// <prefix>-<act>.pkg of the update folder; "v" only breaks caches.
PageReply updaterDownload(PageContext& context, const FormRequest& request) {
  const QString prefix = request.Value("updater");
  const QString act = request.Value("act");
  if (!isPlainPrefix(prefix) || (act != "updater" && act != "installer"))
    return PageReply::NotFound();
  const QString folder = context.settings.updateFolder.isEmpty()
                             ? JoinPath(ProgramFolder(), "updates")
                             : context.settings.updateFolder;
  const auto bytes = ReadFileBytes(JoinPath(folder, prefix + "-" + act + ".pkg"));
  if (!bytes) return PageReply::NotFound();
  return PageReply::Bytes(*bytes, "application/octet-stream");
}

}  // namespace

void RegisterUpdaterPages(PageTable& table) {
  // The desktop edition's update host is the server itself; the campus
  // edition's is the account server's "/update".
  for (const char* name : {"updater.asp", "update/updater.asp"}) {
    Page page;
    page.name = name;
    page.handler = updaterDownload;
    page.acceptsPost = false;
    page.acceptsGet = true;
    page.checksKey = false;  // the updater asks by address alone
    table.Add(page);
  }
}

}  // namespace vm::standin
