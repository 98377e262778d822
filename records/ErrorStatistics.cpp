#include "records/ErrorStatistics.h"

#include <memory>
#include <optional>

#include "platform/Database.h"
#include "records/LikePattern.h"

namespace vm {
namespace {

QString trimmedText(const QVariant& value) { return value.toString().trimmed(); }

class StatisticsReader {
 public:
  StatisticsReader(Database& catalogue, Database& records,
                   const std::function<void()>& afterEachCode)
      : catalogue_(catalogue), records_(records), afterEachCode_(afterEachCode) {}

  bool Read(std::vector<ErrCategoryCount>& categories) {
    const QueryResult types =
        catalogue_.Query(QStringLiteral("SELECT * FROM errtype ORDER BY errtype_id"));
    if (!types.ok) return false;
    for (size_t row = 0; row < types.rows.size(); ++row) {
      ErrCategoryCount category;
      category.id = trimmedText(types.value(row, QStringLiteral("errtype_id")));
      category.name = trimmedText(types.value(row, QStringLiteral("errtype")));
      const std::optional<qint64> count =
          Count(QStringLiteral(
                    "SELECT COUNT(*) FROM errsentence WHERE upload <> 'D' AND errcode LIKE ? ") +
                    kLikeEscape,
                LikePrefixPattern(category.id));
      if (!count) return false;
      if (*count == 0) continue;
      category.count = *count;
      if (!ReadCodes(category)) return false;
      categories.push_back(std::move(category));
    }
    return true;
  }

 private:
  bool ReadCodes(ErrCategoryCount& category) {
    const QueryResult codes =
        catalogue_.Query(QStringLiteral("SELECT * FROM errmain WHERE errcode LIKE ? ") +
                             kLikeEscape + QStringLiteral(" ORDER BY errcode"),
                         {LikePrefixPattern(category.id)});
    if (!codes.ok) return false;
    for (size_t row = 0; row < codes.rows.size(); ++row) {
      ErrCodeCount code;
      code.code = trimmedText(codes.value(row, QStringLiteral("errcode")));
      const QVariant outline = codes.value(row, QStringLiteral("outline"));
      code.outline = outline.isValid() ? trimmedText(outline) : QStringLiteral("Null");
      const std::optional<qint64> count = Count(
          QStringLiteral("SELECT COUNT(*) FROM errsentence WHERE upload <> 'D' AND errcode = ?"),
          code.code);
      if (!count) return false;
      code.count = *count;
      if (code.count > 0) category.codes.push_back(std::move(code));
      if (afterEachCode_) afterEachCode_();
    }
    return true;
  }

  std::optional<qint64> Count(const QString& sql, const QString& value) {
    const QVariant count = records_.FirstField(sql, {value});
    if (!count.isValid()) return std::nullopt;
    return count.toLongLong();
  }

  Database& catalogue_;
  Database& records_;
  const std::function<void()>& afterEachCode_;
};

}  // namespace

ErrorStatistics ReadErrorStatistics(const QString& catalogueDb, const QString& userDb,
                                    const std::function<void()>& afterEachCode) {
  ErrorStatistics statistics;
  const std::unique_ptr<Database> catalogue = Database::Open(catalogueDb);
  const std::unique_ptr<Database> records = Database::Open(userDb);
  if (!catalogue || !records) return statistics;
  StatisticsReader reader(*catalogue, *records, afterEachCode);
  statistics.ok = reader.Read(statistics.categories);
  if (!statistics.ok) statistics.categories.clear();
  return statistics;
}

}  // namespace vm
