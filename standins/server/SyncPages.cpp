// The learner's records kept per account: p_update_err_rec.asp stores the
// rows a program posts, p_sync_checksum.asp tells whether a program's
// records match the account's copy, and p_sync_client_new.asp hands the
// copy out page by page.
//
// A program posts a row again when it never saw the answer to an upload (a
// time-out): every row is therefore stored under its own key, so that a row
// sent twice is held once and a later copy replaces the earlier one. An
// essay's key is its essayId. A sentence's key is what the program sent of
// it (kind, error code, sentence, date, essayId and essaySId) and which copy
// of that sentence it is: the program's own row id (`rid`) when the form
// carries one, so that the same sentence checked twice is held twice however
// it was posted; otherwise its place among identical sentences in one post
// (the first, the second...). A 'D' row deletes the row of its key. A 'D'
// row with a row id deletes the row stored under that id, and nothing when
// there is none: a copy the program never sent (or one this server lost)
// must not take another copy of the same sentence with it. A download hands
// every sentence out with the id it is stored under (after the page's last
// item, see syncClientNew), which the program keeps as its own row id, so
// that a downloaded copy is deleted by id too.
#include <QDate>
#include <QHash>
#include <optional>
#include <vector>

#include "account/DownloadPage.h"
#include "account/SyncChecksum.h"
#include "platform/DateText.h"
#include "platform/Database.h"
#include "standins/server/AnswerWords.h"
#include "standins/server/PageTable.h"
#include "standins/server/Pages.h"

namespace vm::standin {
namespace {

// The checksum a program sent is not the account's.
constexpr char kErrChecksum[] = "ERR_CHECKSUM";
// A page of p_sync_client_new.asp ends after this many records, or after the
// record that brings it over this many bytes: few requests for a large
// account, and never a reply too large for the program to hold.
constexpr int kRecordsPerPage = 1000;
constexpr qsizetype kPageChars = 1024 * 1024;

const QString kEssayWord = QStringLiteral("essay");
const QString kCorrectWord = QStringLiteral("ok");
const QString kWrongWord = QStringLiteral("err");
const QString kItemSeparator = QStringLiteral("<@>");

// A date as the program writes it (2014/3/2) or stored (2014-03-02).
QDate readDate(const QString& text) {
  const QString trimmed = text.trimmed();
  const QDate date = ReadDateText(trimmed, QLatin1Char('/'), false);
  return date.isValid() ? date : ReadDateText(trimmed, QLatin1Char('-'), true);
}

QString storedDate(const QDate& date) { return WriteDateText(date, QLatin1Char('-'), true); }
QString recordDate(const QString& stored) {
  return WriteDateText(readDate(stored), QLatin1Char('/'), false);
}

// One posted row: the fields k, err, s, d, es, ess and ht of row n.
struct PostedRow {
  QString flag;  // "N" new, "D" deleted by the learner
  QString err;   // error code; empty for a correct sentence; "essay" for an essay
  QString s;
  QDate date;
  QString es;
  QString ess;
  QString ht;
  QString rid;  // the program's own id of the row; empty from a program that sends none

  bool IsEssay() const { return err == kEssayWord; }
  QString Kind() const { return err.isEmpty() ? kCorrectWord : kWrongWord; }
};

// The rows of an upload, numbered from 1; none when a row's flag or date is
// not what the program sends (then nothing of the upload is stored).
std::optional<std::vector<PostedRow>> postedRows(const FormRequest& request) {
  std::vector<PostedRow> rows;
  // The field names are made from literals: an upload has thousands of rows.
  const auto field = [&](QLatin1StringView name, const QString& number) {
    QString full = name;
    full += number;
    return request.Value(full);
  };
  for (int n = 1; request.Has(QLatin1StringView("k") + QString::number(n)); ++n) {
    const QString number = QString::number(n);
    PostedRow row{field(QLatin1StringView("k"), number),  field(QLatin1StringView("err"), number),
                  field(QLatin1StringView("s"), number),
                  readDate(field(QLatin1StringView("d"), number)),
                  field(QLatin1StringView("es"), number), field(QLatin1StringView("ess"), number),
                  field(QLatin1StringView("ht"), number), field(QLatin1StringView("rid"), number)};
    if ((row.flag != "N" && row.flag != "D") || !row.date.isValid()) return std::nullopt;
    rows.push_back(row);
  }
  return rows;
}

// ht: the topic, the essay as first typed and as corrected, joined by "<@>".
// The program takes "<@>" out of each text before it joins them, so the
// first and the last separator part the three; a separator inside a text
// from a program that did not stays in the essay as first typed.
QStringList essayTexts(const QString& ht) {
  const qsizetype first = ht.indexOf(kItemSeparator);
  if (first < 0) return {ht, QString(), QString()};
  const qsizetype afterFirst = first + kItemSeparator.size();
  const qsizetype last = ht.lastIndexOf(kItemSeparator);
  if (last < afterFirst) return {ht.left(first), ht.mid(afterFirst), QString()};
  return {ht.left(first), ht.mid(afterFirst, last - afterFirst),
          ht.mid(last + kItemSeparator.size())};
}

bool storeEssay(Database& db, const QString& pno, const PostedRow& row) {
  if (row.flag == "D")
    return db.Exec("delete from sync_essays where pno = ? and essayId = ?", {pno, row.es});
  const QStringList texts = essayTexts(row.ht);
  return db.Exec(
      "insert into sync_essays (pno, essayId, workId, quiz, orgEssay, newEssay, finalSet, sDate) "
      "values (?, ?, ?, ?, ?, ?, ?, ?) on conflict (pno, essayId) do update set "
      "workId = excluded.workId, quiz = excluded.quiz, orgEssay = excluded.orgEssay, "
      "newEssay = excluded.newEssay, finalSet = excluded.finalSet, sDate = excluded.sDate",
      {pno, row.es, row.ess, texts[0], texts[1], texts[2], row.s, storedDate(row.date)});
}

// Which copy of a sentence a posted row is: the program's row id when it
// sends one (as text "r<id>", apart from every place number), otherwise its
// place among identical sentences of the post, new and deleted apart.
class SentenceCopies {
 public:
  QVariant Next(const PostedRow& row) {
    if (!row.rid.isEmpty()) return QString(QLatin1Char('r') + row.rid);
    const QString key = QStringList{row.flag, row.Kind(), row.err, row.s,
                                    storedDate(row.date), row.es, row.ess}
                            .join(QChar(0x1F));
    return ++seen_[key];
  }

 private:
  QHash<QString, int> seen_;
};

// A sentence's key (see the top of this file) and its haveHtm.
QVariantList sentenceValues(const QString& pno, const PostedRow& row, const QVariant& copy) {
  return {pno, row.Kind(), row.err, row.s, storedDate(row.date), row.es, row.ess, copy, row.ht};
}

bool deleteSentence(Database& db, const QVariantList& values) {
  return db.Exec(
      "delete from sync_sentence_rows where pno = ? and tp = ? and errcode = ? and "
      "sentence = ? and sDate = ? and essayId = ? and essaySId = ? and copy = ?",
      values.mid(0, 8));
}

// The id a sentence is handed out under: the program's row id it was stored
// with, or, for a row a program sent without one, "0" and the server's own
// row number (no program's row id begins with "0").
constexpr char kHandedOutId[] =
    "case when substr(copy, 1, 1) = 'r' then substr(copy, 2) else printf('0%013d', id) end";

// A deleted row that carries a row id: the row handed out under that id
// goes, and nothing else.
bool deleteSentenceById(Database& db, const QString& pno, const PostedRow& row) {
  if (row.rid.startsWith(QLatin1Char('0'))) {
    bool number = false;
    const qint64 id = row.rid.toLongLong(&number);
    if (!number) return true;
    return db.Exec(
        "delete from sync_sentence_rows where pno = ? and tp = ? and id = ? and "
        "substr(copy, 1, 1) <> 'r'",
        {pno, row.Kind(), id});
  }
  // Row ids of two computers may meet; the rest of the key but the text
  // (which a Big5 download may have changed) tells their rows apart.
  return db.Exec(
      "delete from sync_sentence_rows where pno = ? and tp = ? and copy = ? and errcode = ? and "
      "sDate = ? and essayId = ? and essaySId = ?",
      {pno, row.Kind(), QString(QLatin1Char('r') + row.rid), row.err, storedDate(row.date), row.es,
       row.ess});
}

// New sentences that follow each other in a post are stored by one
// statement, read once for the lot instead of once per row.
class NewSentences {
 public:
  void Add(const QVariantList& values) {
    values_ << values;
    ++rows_;
  }

  bool Store(Database& db) {
    if (rows_ == 0) return true;
    const QStringList rows(rows_, QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const bool stored = db.Exec(
        "insert into sync_sentence_rows (pno, tp, errcode, sentence, sDate, essayId, essaySId, "
        "copy, haveHtm) values " +
            rows.join(", ") +
            " on conflict (pno, tp, errcode, sentence, sDate, essayId, essaySId, copy) "
            "do update set haveHtm = excluded.haveHtm",
        values_);
    values_.clear();
    rows_ = 0;
    return stored;
  }

 private:
  QVariantList values_;
  qsizetype rows_ = 0;
};

// The upload of one table's new and deleted rows. All rows are stored or
// none; the answer "OK_" and the number of rows taken.
PageReply updateErrRec(PageContext& context, const FormRequest& request) {
  const QString pno = request.Value("pno");
  if (!context.Accounts().Exists(pno)) return PageReply::Text(kErrNotFound);
  const std::optional<std::vector<PostedRow>> rows = postedRows(request);
  if (!rows) return PageReply::Text(kErrParam);
  SentenceCopies copies;
  NewSentences newSentences;
  Database& db = context.Db();
  const bool stored = db.Transaction([&] {
    for (const PostedRow& row : *rows) {
      if (!row.IsEssay() && row.flag == "N") {
        newSentences.Add(sentenceValues(pno, row, copies.Next(row)));
        continue;
      }
      // The rows are stored in the order they were posted.
      if (!newSentences.Store(db)) return false;
      if (row.IsEssay()) {
        if (!storeEssay(db, pno, row)) return false;
        continue;
      }
      const bool rowStored = row.rid.isEmpty()
                                 ? deleteSentence(db, sentenceValues(pno, row, copies.Next(row)))
                                 : deleteSentenceById(db, pno, row);
      if (!rowStored) return false;
    }
    return newSentences.Store(db);
  });
  if (!stored) return PageReply::Text(kErrServer);
  return PageReply::Text(kOk + QString::number(rows->size()));
}

// The sentence the program finds under its greatest row id (compared as
// text), since it keeps the ids a download hands out.
QString newestSentence(Database& db, const QString& pno, const QString& kind) {
  return db
      .FirstField(QStringLiteral("select sentence from sync_sentence_rows where pno = ? and "
                                 "tp = ? order by %1 desc, id desc limit 1")
                      .arg(QLatin1String(kHandedOutId)),
                  {pno, kind})
      .toString();
}

// The account's checksum over its newest records, as the program computes
// its own: "OK_" when the posted one is the same.
PageReply syncChecksum(PageContext& context, const FormRequest& request) {
  const QString pno = request.Value("regid");
  if (!context.Accounts().Exists(pno)) return PageReply::Text(kErrNotFound);
  const QString essayId =
      context.Db()
          .FirstField("select essayId from sync_essays where pno = ? order by essayId desc limit 1",
                      {pno})
          .toString();
  const QString own = SyncChecksum(essayId, newestSentence(context.Db(), pno, kCorrectWord),
                                   newestSentence(context.Db(), pno, kWrongWord));
  return PageReply::Text(request.Value("checksum") == own ? QString(kOk) : QString(kErrChecksum));
}

// The import of an older account: its records of the table join the
// account's own; a record the account holds already (same key) is not
// copied again.
bool copyFromAccount(Database& db, const QString& pno, const QString& fromPno,
                     const QString& kind) {
  if (kind == kEssayWord) {
    return db.Exec(
        "insert or ignore into sync_essays (pno, essayId, workId, quiz, orgEssay, newEssay, "
        "finalSet, sDate) select ?, essayId, workId, quiz, orgEssay, newEssay, finalSet, sDate "
        "from sync_essays where pno = ? order by id",
        {pno, fromPno});
  }
  return db.Exec(
      "insert or ignore into sync_sentence_rows (pno, tp, errcode, sentence, sDate, essayId, "
      "essaySId, copy, haveHtm) select ?, tp, errcode, sentence, sDate, essayId, essaySId, copy, "
      "haveHtm from sync_sentence_rows where pno = ? and tp = ? order by id",
      {pno, fromPno, kind});
}

// Up to one record more than a page holds, after `lastId`, in the order the
// rows were stored: column 0 the row id, then the record's fields in order,
// then, for a sentence, the id it is handed out under.
QueryResult recordsAfter(Database& db, const QString& pno, const QString& kind, qint64 lastId) {
  if (kind == kEssayWord) {
    return db.Query(
        "select id, sDate, essayId, workId, finalSet, quiz, orgEssay, newEssay from sync_essays "
        "where pno = ? and id > ? order by id limit ?",
        {pno, lastId, kRecordsPerPage + 1});
  }
  // A correct sentence's first field is not read by the program: the row id.
  return db.Query(
      QStringLiteral(
          "select id, case when tp = 'ok' then id else errcode end, sentence, sDate, essayId, "
          "essaySId, haveHtm, %1 from sync_sentence_rows where pno = ? and tp = ? and id > ? "
          "order by id limit ?")
          .arg(QLatin1String(kHandedOutId)),
      {pno, kind, lastId, kRecordsPerPage + 1});
}

// The program finds a record's fields by counting them from both ends, so
// only one field of a record, its free text, may hold the field separator,
// and a "<@>" inside it is read back as long as the fields around it are
// plain: the free text goes out whole. The other fields never hold a
// separator: a code, id, date or flag loses it (they never hold one as the
// program writes them), and an essay's two texts keep their bars apart
// ("||" becomes "| |", and a bar at either end keeps apart from the
// separator beside it: "|a|" becomes " |a| ").
QString withoutSeparators(QString value, const QString& fieldSeparator) {
  value.remove(kItemSeparator);
  value.remove(fieldSeparator);
  return value;
}

QString withBarsApart(QString text) {
  text.remove(kItemSeparator);
  while (text.contains(QStringLiteral("||"))) text.replace("||", "| |");
  if (text.startsWith(QLatin1Char('|'))) text.prepend(QLatin1Char(' '));
  if (text.endsWith(QLatin1Char('|'))) text.append(QLatin1Char(' '));
  return text;
}

// Field positions (of the record, from 0) of the free text and of the texts
// that keep their bars apart.
constexpr int kSentenceFreeField = 1;
constexpr int kEssayFreeField = 4;
constexpr int kEssayFirstText = 5;

QString recordText(const QueryResult& result, size_t row, const QString& kind) {
  const bool essay = kind == kEssayWord;
  const QString separator = essay ? QStringLiteral("||") : QStringLiteral("#");
  const int dateColumn = essay ? 1 : 3;
  const int freeColumn = 1 + (essay ? kEssayFreeField : kSentenceFreeField);
  const qsizetype fieldColumns = result.columns.size() - (essay ? 0 : 1);
  QStringList fields;
  for (int column = 1; column < fieldColumns; ++column) {
    const QString value = result.rows[row].value(column).toString();
    if (column == freeColumn)
      fields << value;
    else if (column == dateColumn)
      fields << recordDate(value);
    else if (essay && column >= 1 + kEssayFirstText)
      fields << withBarsApart(value);
    else
      fields << withoutSeparators(value, separator);
  }
  return fields.join(separator);
}

// One page of the account's copy of table `tp` ("ok", "err", "essay"):
// records joined by "<@>", then "LASTID:" and the id to ask after when more
// follow, or "FINISH", and after that, of sentences, "ROWIDS:" and the id of
// each record of the page (a program reads nothing after the page's end
// unless it keeps the ids). With `frompno` naming another account whose password
// the same client checked within the last ten minutes, the first page of each
// table first brings that account's records over (the import, into one
// account only); otherwise "ERR_NOTFOUND".
PageReply syncClientNew(PageContext& context, const FormRequest& request) {
  const QString kind = request.Value("tp");
  const QString pno = request.Value("pno");
  const QString fromPno = request.Value("frompno");
  const QString lastIdText = request.Value("lastid").trimmed();
  if (kind != kCorrectWord && kind != kWrongWord && kind != kEssayWord)
    return PageReply::Text(kErrParam);
  if (!context.Accounts().Exists(pno)) return PageReply::Text(kErrNotFound);
  bool numeric = true;
  const qint64 lastId = lastIdText.isEmpty() ? 0 : lastIdText.toLongLong(&numeric);
  if (!numeric) return PageReply::Text(kErrParam);
  if (lastIdText.isEmpty() && !fromPno.isEmpty() && fromPno != pno) {
    // Another account's records are handed over only shortly after this
    // client checked its password (the import follows the old account's login).
    if (!context.Accounts().Exists(fromPno) ||
        !context.recentLogins.MayImport(fromPno, context.clientAddress, pno, context.Now()))
      return PageReply::Text(kErrNotFound);
    if (!copyFromAccount(context.Db(), pno, fromPno, kind)) return PageReply::Text(kErrServer);
  }

  const QueryResult result = recordsAfter(context.Db(), pno, kind, lastId);
  if (!result.ok) return PageReply::Text(kErrServer);
  QStringList items;
  QStringList rowIds;
  qsizetype chars = 0;
  size_t shown = 0;
  while (shown < result.rows.size() && shown < kRecordsPerPage && chars < kPageChars) {
    items << recordText(result, shown, kind);
    if (kind != kEssayWord) rowIds << result.rows[shown].constLast().toString();
    chars += items.last().size();
    ++shown;
  }
  if (result.rows.size() > shown)
    items << "LASTID:" + result.rows[shown - 1].value(0).toString();
  else
    items << "FINISH";
  if (!rowIds.isEmpty()) items << kRowIdsItem + rowIds.join(QLatin1Char(','));
  return PageReply::Text(items.join(kItemSeparator));
}

}  // namespace

void RegisterSyncPages(PageTable& table) {
  // A sentence is stored once under its key (see the top of this file);
  // `copy` is a place number, or "r" and the program's row id.
  table.AddSchema(
      "CREATE TABLE IF NOT EXISTS sync_sentence_rows (id INTEGER PRIMARY KEY AUTOINCREMENT, "
      "pno TEXT NOT NULL, tp TEXT NOT NULL, errcode TEXT NOT NULL DEFAULT '', "
      "sentence TEXT NOT NULL DEFAULT '', sDate TEXT NOT NULL DEFAULT '', "
      "essayId TEXT NOT NULL DEFAULT '', essaySId TEXT NOT NULL DEFAULT '', "
      "copy INTEGER NOT NULL DEFAULT 1, haveHtm TEXT, "
      "UNIQUE (pno, tp, errcode, sentence, sDate, essayId, essaySId, copy));"
      "CREATE INDEX IF NOT EXISTS sync_sentence_rows_account ON sync_sentence_rows (pno, tp, id);"
      // The checksum's newest sentence by handed-out id.
      "CREATE INDEX IF NOT EXISTS sync_sentence_rows_handed_out ON sync_sentence_rows (pno, tp, " +
      QLatin1String(kHandedOutId) + ");"
      // Deletions by row id need no record of their own any more.
      "DROP TABLE IF EXISTS sync_deleted_rows;"
      // The sentences an earlier server kept without keys move over once.
      "CREATE TABLE IF NOT EXISTS sync_sentences (id INTEGER PRIMARY KEY AUTOINCREMENT, "
      "pno TEXT NOT NULL, tp TEXT NOT NULL, errcode TEXT NOT NULL DEFAULT '', sentence TEXT, "
      "sDate TEXT, essayId TEXT, essaySId TEXT, haveHtm TEXT, copiedFrom INTEGER);"
      "INSERT OR IGNORE INTO sync_sentence_rows (pno, tp, errcode, sentence, sDate, essayId, "
      "essaySId, copy, haveHtm) SELECT pno, tp, errcode, ifnull(sentence, ''), ifnull(sDate, ''), "
      "ifnull(essayId, ''), ifnull(essaySId, ''), row_number() OVER (PARTITION BY pno, tp, "
      "errcode, sentence, sDate, essayId, essaySId ORDER BY id), haveHtm FROM sync_sentences "
      "ORDER BY id;"
      "DROP TABLE sync_sentences;"
      // An essay is stored once per account and essayId.
      "CREATE TABLE IF NOT EXISTS sync_essays (id INTEGER PRIMARY KEY AUTOINCREMENT, "
      "pno TEXT NOT NULL, essayId TEXT, workId TEXT, quiz TEXT, orgEssay TEXT, newEssay TEXT, "
      "finalSet TEXT, sDate TEXT);"
      "CREATE INDEX IF NOT EXISTS sync_essays_account ON sync_essays (pno, id);"
      "DELETE FROM sync_essays WHERE id NOT IN (SELECT max(id) FROM sync_essays "
      "GROUP BY pno, essayId);"
      "CREATE UNIQUE INDEX IF NOT EXISTS sync_essays_key ON sync_essays (pno, essayId);");
  // The upload form is a UTF-8 page: the learner's texts arrive whole, also
  // characters Big5 cannot hold.
  table.AddPost("p_update_err_rec.asp", updateErrRec, FormEncoding::Utf8);
  table.AllowLargeBodies("p_update_err_rec.asp");
  table.AddPost("p_sync_checksum.asp", syncChecksum);
  table.AddPost("p_sync_client_new.asp", syncClientNew);
}

}  // namespace vm::standin
