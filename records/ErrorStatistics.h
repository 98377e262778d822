#pragma once
#include <QString>
#include <functional>
#include <vector>

namespace vm {

// The learner's mistakes by error type: the categories of the engine's error
// catalogue (err4list.mdb: errtype, errmain) with the number of stored wrong
// sentences (errsentence of Velmora.mdb) whose code begins with the
// category's id, and under each category its codes with their own counts.
// Rows the learner deleted ('D') do not count: they stay only until the next
// upload removes them.

struct ErrCodeCount {
  QString code;
  QString outline;  // "Null" when the catalogue has none
  qint64 count = 0;
};

struct ErrCategoryCount {
  QString id;  // a prefix of its codes
  QString name;
  qint64 count = 0;
  std::vector<ErrCodeCount> codes;  // by code, only codes with sentences
};

struct ErrorStatistics {
  // False when the catalogue or the learner's records could not be read; the
  // statistics are then empty.
  bool ok = false;
  std::vector<ErrCategoryCount> categories;  // by id, only categories with sentences
};

// Reads the statistics from the two database files. Values read are trimmed.
// A category id that is a prefix of another category's id also counts and
// lists that category's codes. `afterEachCode` runs after every code row of
// the catalogue, listed or not (the window lets its events run there).
ErrorStatistics ReadErrorStatistics(const QString& catalogueDb, const QString& userDb,
                                    const std::function<void()>& afterEachCode = {});

}  // namespace vm
