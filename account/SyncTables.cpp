/*
 * Describes as constant data how each record table is read, marked, wiped and refilled, so that
 * one upload and one download routine can serve them all. Column positions are the contract: a
 * pending SELECT gives rowid, flag and id first, the date sixth and the page texts from the ninth
 * on, while insertFields follows the placeholders of insertSql one for one. The flag tests in the
 * mark and delete statements spare a row whose flag changed after it was read.
 */
#include "account/SyncTables.h"

namespace vm {

const SyncTable& CorrectSentenceTable() {
  // With six fields, "x#a#b#d#e#s#h" has one "#" too many, so field 1 takes "a#b" and the date is
  // still field 2. Field 0 is not stored.
  static const SyncTable table{
      "oksentence",
      "ok",
      "SELECT rowid, upload, sid, '', sentence, sDate, essayId, essaySId, haveHtm FROM oksentence "
      "WHERE upload = 'N' OR upload = 'D' ORDER BY rowid",
      "UPDATE oksentence SET upload = 'Y' WHERE rowid IN (%1) AND upload = 'N'",
      "DELETE FROM oksentence WHERE rowid IN (%1) AND upload = 'D'",
      "DELETE FROM oksentence",
      "INSERT INTO oksentence (sid, okFlag, sentence, sDate, upload, essayId, essaySId, haveHtm) "
      "VALUES (?, 'N', ?, ?, 'Y', ?, ?, ?)",
      {kNewRecordId, 1, 2, 3, 4, 5},
      {"#", 6, 1, 2},
      "SELECT sDate, '', sentence FROM oksentence",
      -1,
      {1},
      "(upload : oksentence proc)",
      QStringLiteral("(上傳正確句造句資料中 %1/%2)"),
      "(delete : local oksentence record proc)",
      QStringLiteral("(下載正確句造句資料中)"),
  };
  return table;
}

const SyncTable& WrongSentenceTable() {
  // Unlike a correct sentence, field 0 is kept here: it is bound third, as errcode, after the
  // sentence.
  static const SyncTable table{
      "errsentence",
      "err",
      "SELECT rowid, upload, id, errcode, sentence, sDate, essayId, essaySId, haveHtm "
      "FROM errsentence "
      "WHERE upload = 'N' OR upload = 'D' ORDER BY rowid",
      "UPDATE errsentence SET upload = 'Y' WHERE rowid IN (%1) AND upload = 'N'",
      "DELETE FROM errsentence WHERE rowid IN (%1) AND upload = 'D'",
      "DELETE FROM errsentence",
      "INSERT INTO errsentence (id, sentence, errcode, sDate, upload, essayId, essaySId, haveHtm) "
      "VALUES (?, ?, ?, ?, 'Y', ?, ?, ?)",
      {kNewRecordId, 1, 0, 2, 3, 4, 5},
      {"#", 6, 1, 2},
      "SELECT sDate, errcode, sentence FROM errsentence",
      0,
      {1},
      "(upload : errsentence proc)",
      QStringLiteral("(上傳錯誤句造句資料中 %1/%2)"),
      "(delete : local errsentence record proc)",
      QStringLiteral("(下載錯誤句造句資料中)"),
  };
  return table;
}

const SyncTable& EssayTable() {
  // The record's own essayId is stored, not a fresh id. finalSet goes up in the sentence slot and
  // comes back as field 3, bound sixth.
  static const SyncTable table{
      "essay",
      "essay",
      "SELECT rowid, upload, essayId, 'essay', finalSet, sDate, essayId, workId, quiz, orgEssay, "
      "newEssay FROM essay WHERE upload = 'N' OR upload = 'D' ORDER BY rowid",
      "UPDATE essay SET upload = 'Y' WHERE rowid IN (%1) AND upload = 'N'",
      "DELETE FROM essay WHERE rowid IN (%1) AND upload = 'D'",
      "DELETE FROM essay",
      "INSERT INTO essay (essayId, workId, quiz, orgEssay, newEssay, upload, finalSet, sDate) "
      "VALUES (?, ?, ?, ?, ?, 'Y', ?, ?)",
      {1, 2, 4, 5, 6, 3, 0},
      // The topic is the free text; the essay's two texts never hold "||"
      // as the local server writes them.
      {"||", 7, 4, 0},
      "SELECT sDate, essayId, quiz, orgEssay, newEssay FROM essay",
      1,
      {4, 5, 6},
      "(upload : essay proc)",
      QStringLiteral("(上傳短文資料中 %1/%2)"),
      "(delete : local essay record proc)",
      QStringLiteral("(下載短文資料中)"),
  };
  return table;
}

// The pointers outlive the call because each table is a function-local static.
std::array<const SyncTable*, 3> UploadOrder() {
  return {&WrongSentenceTable(), &CorrectSentenceTable(), &EssayTable()};
}

// The two sentence tables swap places against the upload order.
std::array<const SyncTable*, 3> DownloadOrder() {
  return {&CorrectSentenceTable(), &WrongSentenceTable(), &EssayTable()};
}

}  // namespace vm
