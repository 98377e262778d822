// The engine-page server: p_all_engine_htm_rec.asp keeps the engine's result
// page of a sentence that showed a problem, under the learner's pnomd5 (the
// MD5 of the account number) and the page checksum (the MD5 of the sentence
// without blanks); p_all_engine_htm_show.asp shows it in the browser window.
#include <QRegularExpression>

#include "platform/Database.h"
#include "standins/engine/ResultPage.h"
#include "standins/server/AnswerWords.h"
#include "standins/server/PageTable.h"
#include "standins/server/Pages.h"

namespace vm::standin {
namespace {

bool isDigest(const QString& text) {
  static const QRegularExpression digest("^[0-9a-f]{32}$");
  return digest.match(text).hasMatch();
}

// Drops the oldest pages past the number and size kept. The size is summed
// first: the running sum that finds the pages to drop costs far more.
bool trimPages(Database& db) {
  if (!db.Exec("DELETE FROM engine_htm_kept WHERE rowid <= (SELECT rowid FROM engine_htm_kept "
               "ORDER BY rowid DESC LIMIT 1 OFFSET ?)",
               {kKeptLearnerPages}))
    return false;
  if (db.FirstField("SELECT sum(bytes) FROM engine_htm_kept").toLongLong() <= kKeptLearnerPageBytes)
    return true;
  return db.Exec(
      "DELETE FROM engine_htm_kept WHERE rowid IN (SELECT rowid FROM (SELECT rowid, "
      "sum(bytes) OVER (ORDER BY rowid DESC) AS newer FROM engine_htm_kept) WHERE newer > ?)",
      {kKeptLearnerPageBytes});
}

// A page again for the same learner and sentence replaces the one before.
PageReply recordPage(PageContext& context, const FormRequest& request) {
  const QString pnomd5 = request.Value("pnomd5");
  const QString checksum = request.Value("checksum");
  const QString page = request.Value("filestr");
  const qint64 bytes = page.toUtf8().size();
  if (!isDigest(pnomd5) || !isDigest(checksum) || page.isEmpty() ||
      bytes > kLargestLearnerPageBytes)
    return PageReply::Text(kErrParam);
  Database& db = context.Db();
  const bool stored = db.Transaction([&] {
    return db.Exec(
               "INSERT OR REPLACE INTO engine_htm_kept (pnomd5, checksum, bytes, enginever, page) "
               "VALUES (?, ?, ?, ?, ?)",
               {pnomd5, checksum, bytes, request.Value("enginever"), page}) &&
           trimPages(db);
  });
  return PageReply::Text(stored ? kOk : kErrServer);
}

PageReply showPage(PageContext& context, const FormRequest& request) {
  const QString pnomd5 = request.Value("pnomd5");
  const QString checksum = request.Value("checksum");
  const QVariant page =
      isDigest(pnomd5) && isDigest(checksum)
          ? context.Db().FirstField(
                "SELECT page FROM engine_htm_kept WHERE pnomd5 = ? AND checksum = ?",
                {pnomd5, checksum})
          : QVariant();
  if (page.isValid()) {
    // The essay check uploads the body of an engine page; it is shown in the
    // engine page's own frame so that its marks keep their style.
    const QString stored = page.toString();
    return PageReply::Html(stored.contains("<html", Qt::CaseInsensitive)
                               ? stored
                               : engine::ResultPageFrame(stored));
  }
  PageReply reply = PageReply::Html(QString::fromUtf8(
      "<html><head><meta http-equiv='Content-Type' content='text/html; charset=big5'>"
      "<title>分析結果</title></head><body><p>找不到這個句子的分析結果。</p></body></html>"));
  reply.status = 404;
  return reply;
}

}  // namespace

void RegisterEssayPages(PageTable& table) {
  // Each page with its size in bytes, before the page so that the size is
  // read without the page. The pages of an earlier server move over once.
  table.AddSchema(
      "CREATE TABLE IF NOT EXISTS engine_htm_kept (pnomd5 TEXT, checksum TEXT, "
      "bytes INTEGER NOT NULL, enginever TEXT, page TEXT, PRIMARY KEY (pnomd5, checksum));"
      "CREATE TABLE IF NOT EXISTS engine_htm (pnomd5 TEXT, checksum TEXT, enginever TEXT, "
      "page TEXT, PRIMARY KEY (pnomd5, checksum));"
      "INSERT OR IGNORE INTO engine_htm_kept (pnomd5, checksum, bytes, enginever, page) "
      "SELECT pnomd5, checksum, length(CAST(page AS BLOB)), enginever, page FROM engine_htm;"
      "DROP TABLE engine_htm;");
  // The upload form is a UTF-8 page: the engine's pages arrive whole, also
  // characters Big5 cannot hold.
  table.AddPost("p_all_engine_htm_rec.asp", recordPage, FormEncoding::Utf8);
  table.AllowLargeBodies("p_all_engine_htm_rec.asp");
  // The browser window opens the page by its address; the client key is a
  // field of that address.
  Page show;
  show.name = "p_all_engine_htm_show.asp";
  show.handler = showPage;
  show.acceptsGet = true;
  table.Add(show);
}

}  // namespace vm::standin
