#include "startup/RecordIds.h"

#include "platform/Database.h"
#include "platform/DateText.h"
#include "startup/TextUtils.h"

namespace vm {
namespace {

constexpr int kCounterLimit = 12800;  // the counter runs 1..12799

std::function<QDateTime()>& recordClock() {
  static std::function<QDateTime()> clock;
  return clock;
}


struct IdState {
  int counter = 0;
  bool issued = false;
  qint64 lastSeconds = 0;
};

IdState& idState() {
  static IdState state;
  return state;
}

// The moment record ids count their seconds from.
const QDateTime& idEpoch() {
  static const QDateTime epoch(QDate(2006, 1, 1), QTime(0, 0, 0), Qt::UTC);
  return epoch;
}

// Seconds between two wall-clock readings, as the calendar shows them: the
// local date and time are compared as written, whole seconds only.
qint64 wallClockSecondsSince2006(const QDateTime& moment) {
  const QTime t = moment.time();
  const QDateTime wall(moment.date(), QTime(t.hour(), t.minute(), t.second()), Qt::UTC);
  return idEpoch().secsTo(wall);
}

}  // namespace

std::optional<QDate> RecordIdDay(const QString& id) {
  constexpr int kCounterDigits = 5;
  const QString text = id.trimmed();
  if (text.size() <= kCounterDigits) return std::nullopt;
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  bool secondsRead = false;
  const qint64 seconds = text.left(text.size() - kCounterDigits).toLongLong(&secondsRead);
  const int counter = text.right(kCounterDigits).toInt();
  if (!secondsRead || counter < 1 || counter >= kCounterLimit) return std::nullopt;
  const QDate day = idEpoch().addSecs(seconds).date();
  if (!day.isValid()) return std::nullopt;
  return day;
}

QDateTime RecordClockNow() {
  return recordClock() ? recordClock()() : QDateTime::currentDateTime();
}

QString NewRecordId() { return NewRecordIdAt(RecordClockNow()); }

QString NewRecordIdAt(const QDateTime& moment) {
  IdState& state = idState();
  qint64 seconds = wallClockSecondsSince2006(moment);
  // A clock turned back never brings an id of this run back.
  if (state.issued && seconds < state.lastSeconds) seconds = state.lastSeconds;
  ++state.counter;
  if (state.counter >= kCounterLimit) {
    state.counter = 1;
    if (state.issued && seconds <= state.lastSeconds) seconds = state.lastSeconds + 1;
  }
  state.issued = true;
  state.lastSeconds = seconds;
  return QString::number(seconds) + QStringLiteral("%1").arg(state.counter, 5, 10, QChar('0'));
}

void SetRecordClock(std::function<QDateTime()> clock) { recordClock() = std::move(clock); }

void ResetRecordIdCounter() { idState() = IdState{}; }

QString FormatDate(const QDate& date, const QString& separator) {
  // The one-character separators of the record dates take the short road:
  // an upload writes a date for every row.
  if (separator.size() == 1 && date.isValid())
    return WriteDateText(date, separator.front(), false);
  return QString::number(date.year()) + separator + QString::number(date.month()) + separator +
         QString::number(date.day());
}

QString FormatDatePadded(const QDate& date, const QString& separator) {
  return QString::number(date.year()) + separator +
         QStringLiteral("%1").arg(date.month(), 2, 10, QChar('0')) + separator +
         QStringLiteral("%1").arg(date.day(), 2, 10, QChar('0'));
}

QString GetEssayTitle(const QString& title) {
  if (!title.isEmpty()) return title;
  return FormatDatePadded(RecordClockNow().date(), QString()) + QStringLiteral("我的短文");
}

QString GetErrCodeHead(const QString& text) {
  QString item = text;
  item.remove(QChar('!'));
  const qsizetype hash = item.indexOf(QChar('#'));
  if (hash >= 0) item.truncate(hash);
  return TrimBlanks(item).left(6);
}

QString GetMinorVersionDigit(const QString& version) {
  const qsizetype dot = version.indexOf(QChar('.'));
  if (dot < 0) return QString();
  const qsizetype next = version.indexOf(QChar('.'), dot + 1);
  const QString minor = version.mid(dot + 1, next < 0 ? -1 : next - dot - 1);
  return minor.right(2).left(1);
}

QVariant GetFirstField(const QString& sql, const QString& connectString,
                       const QVariantList& params) {
  auto db = Database::Open(connectString);
  if (!db) return QVariant();
  return db->FirstField(sql, params);
}

}  // namespace vm
