// The learner's records kept per account: p_update_err_rec.asp stores the
// rows a program posts, p_sync_checksum.asp tells whether a program's
// records match the account's copy, and p_sync_client_new.asp hands the
// copy out page by page.
#include <QDate>
#include <optional>
#include <vector>

#include "account/SyncChecksum.h"
#include "platform/Database.h"
#include "standins/server/AnswerWords.h"
#include "standins/server/PageTable.h"
#include "standins/server/Pages.h"

namespace vm::standin {
namespace {

// The checksum a program sent is not the account's.
constexpr char kErrChecksum[] = "ERR_CHECKSUM";
// Records per page of p_sync_client_new.asp.
constexpr int kRecordsPerPage = 50;

const QString kEssayWord = QStringLiteral("essay");
const QString kCorrectWord = QStringLiteral("ok");
const QString kWrongWord = QStringLiteral("err");
const QString kItemSeparator = QStringLiteral("<@>");

// A date as the program writes it (2014/3/2) or stored (2014-03-02).
QDate readDate(const QString& text) {
  const QString trimmed = text.trimmed();
  const QDate date = QDate::fromString(trimmed, "yyyy/M/d");
  return date.isValid() ? date : QDate::fromString(trimmed, "yyyy-MM-dd");
}

QString storedDate(const QDate& date) { return date.toString("yyyy-MM-dd"); }
QString recordDate(const QString& stored) { return readDate(stored).toString("yyyy/M/d"); }

// One posted row: the fields k, err, s, d, es, ess and ht of row n.
struct PostedRow {
  QString flag;  // "N" new, "D" deleted by the learner
  QString err;   // error code; empty for a correct sentence; "essay" for an essay
  QString s;
  QDate date;
  QString es;
  QString ess;
  QString ht;

  bool IsEssay() const { return err == kEssayWord; }
  QString Kind() const { return err.isEmpty() ? kCorrectWord : kWrongWord; }
};

// The rows of an upload, numbered from 1; none when a row's flag or date is
// not what the program sends (then nothing of the upload is stored).
std::optional<std::vector<PostedRow>> postedRows(const FormRequest& request) {
  std::vector<PostedRow> rows;
  for (int n = 1; request.Has("k" + QString::number(n)); ++n) {
    const QString number = QString::number(n);
    PostedRow row{request.Value("k" + number),  request.Value("err" + number),
                  request.Value("s" + number),  readDate(request.Value("d" + number)),
                  request.Value("es" + number), request.Value("ess" + number),
                  request.Value("ht" + number)};
    if ((row.flag != "N" && row.flag != "D") || !row.date.isValid()) return std::nullopt;
    rows.push_back(row);
  }
  return rows;
}

bool storeEssay(Database& db, const QString& pno, const PostedRow& row) {
  if (!db.Exec("delete from sync_essays where pno = ? and essayId = ?", {pno, row.es}))
    return false;
  if (row.flag == "D") return true;
  // ht: the topic, the essay as first typed and as corrected, joined by "<@>".
  const QStringList texts = row.ht.split(kItemSeparator);
  return db.Exec(
      "insert into sync_essays (pno, essayId, workId, quiz, orgEssay, newEssay, finalSet, sDate) "
      "values (?, ?, ?, ?, ?, ?, ?, ?)",
      {pno, row.es, row.ess, texts.value(0), texts.value(1), texts.mid(2).join(kItemSeparator),
       row.s, storedDate(row.date)});
}

bool storeSentence(Database& db, const QString& pno, const PostedRow& row) {
  const QVariantList match{pno, row.Kind(), row.err, row.s, storedDate(row.date), row.es, row.ess};
  if (row.flag == "D") {
    // The account's newest copy of that sentence goes; a row the server
    // never had deletes nothing.
    return db.Exec(
        "delete from sync_sentences where id = (select max(id) from sync_sentences where "
        "pno = ? and tp = ? and errcode = ? and sentence = ? and sDate = ? and essayId = ? "
        "and essaySId = ?)",
        match);
  }
  return db.Exec(
      "insert into sync_sentences (pno, tp, errcode, sentence, sDate, essayId, essaySId, haveHtm) "
      "values (?, ?, ?, ?, ?, ?, ?, ?)",
      match + QVariantList{row.ht});
}

// The upload of one table's new and deleted rows. All rows are stored or
// none; the answer "OK_" and the number of rows taken.
PageReply updateErrRec(PageContext& context, const FormRequest& request) {
  const QString pno = request.Value("pno");
  if (!context.accounts.Exists(pno)) return PageReply::Text(kErrNotFound);
  const std::optional<std::vector<PostedRow>> rows = postedRows(request);
  if (!rows) return PageReply::Text(kErrParam);
  const bool stored = context.db.Transaction([&] {
    for (const PostedRow& row : *rows) {
      if (!(row.IsEssay() ? storeEssay(context.db, pno, row) : storeSentence(context.db, pno, row)))
        return false;
    }
    return true;
  });
  if (!stored) return PageReply::Text(kErrServer);
  return PageReply::Text(kOk + QString::number(rows->size()));
}

QString newestSentence(Database& db, const QString& pno, const QString& kind) {
  return db
      .FirstField(
          "select sentence from sync_sentences where pno = ? and tp = ? "
          "order by id desc limit 1",
          {pno, kind})
      .toString();
}

// The account's checksum over its newest records, as the program computes
// its own: "OK_" when the posted one is the same.
PageReply syncChecksum(PageContext& context, const FormRequest& request) {
  const QString pno = request.Value("regid");
  if (!context.accounts.Exists(pno)) return PageReply::Text(kErrNotFound);
  const QString essayId =
      context.db
          .FirstField("select essayId from sync_essays where pno = ? order by essayId desc limit 1",
                      {pno})
          .toString();
  const QString own = SyncChecksum(essayId, newestSentence(context.db, pno, kCorrectWord),
                                   newestSentence(context.db, pno, kWrongWord));
  return PageReply::Text(request.Value("checksum") == own ? QString(kOk) : QString(kErrChecksum));
}

// The import of an older account: its records of the table join the
// account's own, each at most once.
bool copyFromAccount(Database& db, const QString& pno, const QString& fromPno,
                     const QString& kind) {
  if (kind == kEssayWord) {
    return db.Exec(
        "insert into sync_essays (pno, essayId, workId, quiz, orgEssay, newEssay, finalSet, sDate) "
        "select ?, essayId, workId, quiz, orgEssay, newEssay, finalSet, sDate from sync_essays f "
        "where f.pno = ? and not exists (select 1 from sync_essays o where o.pno = ? "
        "and o.essayId = f.essayId) order by f.id",
        {pno, fromPno, pno});
  }
  return db.Exec(
      "insert into sync_sentences (pno, tp, errcode, sentence, sDate, essayId, essaySId, haveHtm, "
      "copiedFrom) select ?, tp, errcode, sentence, sDate, essayId, essaySId, haveHtm, id "
      "from sync_sentences f where f.pno = ? and f.tp = ? and not exists (select 1 from "
      "sync_sentences o where o.pno = ? and o.copiedFrom = f.id) order by f.id",
      {pno, fromPno, kind, pno});
}

// Up to one record more than a page holds, after `lastId`, in the order the
// rows were stored: column 0 the row id, then the record's fields in order.
QueryResult recordsAfter(Database& db, const QString& pno, const QString& kind, qint64 lastId) {
  if (kind == kEssayWord) {
    return db.Query(
        "select id, sDate, essayId, workId, finalSet, quiz, orgEssay, newEssay from sync_essays "
        "where pno = ? and id > ? order by id limit ?",
        {pno, lastId, kRecordsPerPage + 1});
  }
  // A correct sentence's first field is not read by the program: the row id.
  return db.Query(
      "select id, case when tp = 'ok' then id else errcode end, sentence, sDate, essayId, "
      "essaySId, haveHtm from sync_sentences where pno = ? and tp = ? and id > ? order by id "
      "limit ?",
      {pno, kind, lastId, kRecordsPerPage + 1});
}

QString recordText(const QueryResult& result, size_t row, const QString& kind) {
  const bool essay = kind == kEssayWord;
  const int dateColumn = essay ? 1 : 3;
  QStringList fields;
  for (int column = 1; column < result.columns.size(); ++column) {
    const QString value = result.rows[row].value(column).toString();
    fields << (column == dateColumn ? recordDate(value) : value);
  }
  return fields.join(essay ? "||" : "#");
}

// One page of the account's copy of table `tp` ("ok", "err", "essay"):
// records joined by "<@>", then "LASTID:" and the id to ask after when more
// follow, or "FINISH". With `frompno` naming another account, the first page
// of each table first brings that account's records over (the import).
PageReply syncClientNew(PageContext& context, const FormRequest& request) {
  const QString kind = request.Value("tp");
  const QString pno = request.Value("pno");
  const QString fromPno = request.Value("frompno");
  const QString lastIdText = request.Value("lastid").trimmed();
  if (kind != kCorrectWord && kind != kWrongWord && kind != kEssayWord)
    return PageReply::Text(kErrParam);
  if (!context.accounts.Exists(pno)) return PageReply::Text(kErrNotFound);
  bool numeric = true;
  const qint64 lastId = lastIdText.isEmpty() ? 0 : lastIdText.toLongLong(&numeric);
  if (!numeric) return PageReply::Text(kErrParam);
  if (lastIdText.isEmpty() && !fromPno.isEmpty() && fromPno != pno) {
    if (!context.accounts.Exists(fromPno)) return PageReply::Text(kErrNotFound);
    if (!copyFromAccount(context.db, pno, fromPno, kind)) return PageReply::Text(kErrServer);
  }

  const QueryResult result = recordsAfter(context.db, pno, kind, lastId);
  if (!result.ok) return PageReply::Text(kErrServer);
  const size_t shown = std::min<size_t>(result.rows.size(), kRecordsPerPage);
  QStringList items;
  for (size_t row = 0; row < shown; ++row) items << recordText(result, row, kind);
  if (result.rows.size() > shown)
    items << "LASTID:" + result.rows[shown - 1].value(0).toString();
  else
    items << "FINISH";
  return PageReply::Text(items.join(kItemSeparator));
}

}  // namespace

void RegisterSyncPages(PageTable& table) {
  table.AddSchema(
      "CREATE TABLE IF NOT EXISTS sync_sentences (id INTEGER PRIMARY KEY AUTOINCREMENT, "
      "pno TEXT NOT NULL, tp TEXT NOT NULL, errcode TEXT NOT NULL DEFAULT '', sentence TEXT, "
      "sDate TEXT, essayId TEXT, essaySId TEXT, haveHtm TEXT, copiedFrom INTEGER);"
      "CREATE INDEX IF NOT EXISTS sync_sentences_account ON sync_sentences (pno, tp, id);"
      "CREATE TABLE IF NOT EXISTS sync_essays (id INTEGER PRIMARY KEY AUTOINCREMENT, "
      "pno TEXT NOT NULL, essayId TEXT, workId TEXT, quiz TEXT, orgEssay TEXT, newEssay TEXT, "
      "finalSet TEXT, sDate TEXT);"
      "CREATE INDEX IF NOT EXISTS sync_essays_account ON sync_essays (pno, id);");
  // The upload form is a UTF-8 page: the learner's texts arrive whole, also
  // characters Big5 cannot hold.
  table.AddPost("p_update_err_rec.asp", updateErrRec, FormEncoding::Utf8);
  table.AddPost("p_sync_checksum.asp", syncChecksum);
  table.AddPost("p_sync_client_new.asp", syncClientNew);
}

}  // namespace vm::standin
