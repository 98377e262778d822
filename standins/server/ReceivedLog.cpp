#include "standins/server/ReceivedLog.h"

#include <QList>
#include <algorithm>

namespace vm::standin {
namespace {

// True when a form field's encoded name is a password field's name. A name
// with nothing encoded in it is compared as it stands; only the others are
// decoded (an upload holds thousands of plain names).
bool isSecretName(QByteArrayView encodedName) {
  if (!encodedName.contains('%') && !encodedName.contains('+')) {
    return encodedName.compare("pw", Qt::CaseInsensitive) == 0 ||
           encodedName.compare("password", Qt::CaseInsensitive) == 0;
  }
  const std::vector<FormField> name = DecodeFormFields(encodedName.toByteArray());
  return !name.empty() && IsSecretField(name.front().first);
}

// An encoded form with the values of password fields emptied ("pw=" stays,
// so the shape of what was sent is still seen).
QByteArray withoutSecrets(const QByteArray& encoded) {
  QByteArray kept;
  kept.reserve(encoded.size());
  const QByteArrayView all(encoded);
  for (qsizetype start = 0; start <= all.size();) {
    qsizetype end = all.indexOf('&', start);
    if (end < 0) end = all.size();
    QByteArrayView piece = all.sliced(start, end - start);
    const qsizetype eq = piece.indexOf('=');
    if (eq >= 0 && isSecretName(piece.first(eq))) piece = piece.first(eq + 1);
    if (start > 0) kept += '&';
    kept += piece;
    start = end + 1;
  }
  return kept;
}

QByteArray cutShort(const QByteArray& bytes, bool& cut) {
  if (bytes.size() <= ReceivedLog::kKeptBytes) return bytes;
  cut = true;
  return bytes.left(ReceivedLog::kKeptBytes);
}

// What a text takes in memory: its characters in a block of their own, which
// the allocator gives at least 32 bytes with its header; an empty text none.
size_t textCost(const QString& text) {
  return text.isEmpty() ? 0 : std::max<size_t>(32, 24 + static_cast<size_t>(text.size() + 1) * 2);
}

// What a kept field takes: its place in the list and its two texts. A field
// of one letter takes some eighty bytes, not two.
size_t fieldCost(const FormField& field) {
  return sizeof(FormField) + textCost(field.first) + textCost(field.second);
}

size_t sizeOf(const FormRequest& request) {
  size_t bytes = static_cast<size_t>(request.rawBody.size() + request.rawQuery.size() +
                                     request.contentType.size()) +
                 textCost(request.path) + textCost(request.page) + textCost(request.method);
  // The list's room, used or not, and each field's texts.
  bytes += (request.fields.capacity() - request.fields.size()) * sizeof(FormField);
  for (const FormField& field : request.fields) bytes += fieldCost(field);
  for (const auto& digest : request.secretDigests)
    bytes += textCost(digest.first) + static_cast<size_t>(digest.second.size()) + 64;
  return bytes + sizeof(FormRequest) + 128;  // the entry itself
}

}  // namespace

FormRequest KeptCopy(const FormRequest& request) {
  FormRequest kept;
  kept.method = request.method;
  kept.path = request.path;
  kept.page = request.page;
  kept.contentType = request.contentType.left(256);
  // Cut first: a large upload is not split whole only to keep its beginning.
  // A password cut short still loses its value.
  kept.rawBody = withoutSecrets(cutShort(request.rawBody, kept.cut));
  kept.rawQuery = withoutSecrets(cutShort(request.rawQuery, kept.cut));
  size_t fieldBytes = 0;
  for (const FormField& field : request.fields) {
    if (IsSecretField(field.first)) {
      kept.secretDigests.emplace_back(field.first, SecretDigest(field.second));
      kept.fields.emplace_back(field.first, QString());
      continue;
    }
    fieldBytes += fieldCost(field);
    if (fieldBytes > static_cast<size_t>(ReceivedLog::kKeptBytes)) {
      kept.cut = true;
      break;
    }
    kept.fields.push_back(field);
  }
  return kept;
}

void ReceivedLog::Add(const FormRequest& request) {
  Kept entry{KeptCopy(request), 0};
  entry.bytes = sizeOf(entry.request);
  std::lock_guard<std::mutex> guard(lock_);
  keptBytes_ += entry.bytes;
  requests_.push_back(std::move(entry));
  while (!requests_.empty() && (requests_.size() > capacity_ || keptBytes_ > byteBudget_)) {
    keptBytes_ -= requests_.front().bytes;
    requests_.pop_front();
  }
}

std::vector<FormRequest> ReceivedLog::All() const {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<FormRequest> all;
  all.reserve(requests_.size());
  for (const Kept& kept : requests_) all.push_back(kept.request);
  return all;
}

std::optional<FormRequest> ReceivedLog::Last(const QString& page) const {
  std::lock_guard<std::mutex> guard(lock_);
  for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
    if (page.isEmpty() || it->request.page == page) return it->request;
  return std::nullopt;
}

int ReceivedLog::Count(const QString& page) const {
  std::lock_guard<std::mutex> guard(lock_);
  int count = 0;
  for (const Kept& kept : requests_)
    if (page.isEmpty() || kept.request.page == page) ++count;
  return count;
}

void ReceivedLog::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  requests_.clear();
  keptBytes_ = 0;
}

size_t ReceivedLog::KeptBytes() const {
  std::lock_guard<std::mutex> guard(lock_);
  return keptBytes_;
}

}  // namespace vm::standin
