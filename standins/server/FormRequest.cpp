#include "standins/server/FormRequest.h"

#include <QList>
#include <sodium.h>

#include <array>
#include <cstring>

#include "platform/Cp950.h"

namespace vm::standin {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text of one name or value: "+" as a blank, "%XX" as one byte, the
// bytes read in `encoding`. `scratch` is reused from piece to piece.
QString percentDecode(const char* piece, qsizetype size, FormEncoding encoding,
                      QByteArray& scratch) {
  scratch.resize(size);
  char* out = scratch.data();
  qsizetype length = 0;
  for (qsizetype i = 0; i < size; ++i) {
    const char c = piece[i];
    if (c == '+') {
      out[length++] = ' ';
    } else if (c == '%' && i + 2 < size && hexValue(piece[i + 1]) >= 0 &&
               hexValue(piece[i + 2]) >= 0) {
      out[length++] = static_cast<char>(hexValue(piece[i + 1]) * 16 + hexValue(piece[i + 2]));
      i += 2;
    } else {
      out[length++] = c;
    }
  }
  const QByteArrayView bytes(out, length);
  return encoding == FormEncoding::Utf8 ? QString::fromUtf8(bytes)
                                        : FromCp950(QByteArray::fromRawData(out, length));
}

}  // namespace

QString FormRequest::Value(const QString& name) const {
  const qsizetype at = Find(name);
  return at < 0 ? QString() : fields[static_cast<size_t>(at)].second;
}

bool FormRequest::Has(const QString& name) const { return Find(name) >= 0; }

void FormRequest::IndexFields() {
  firstField_.clear();
  firstField_.reserve(static_cast<qsizetype>(fields.size()));
  for (size_t i = 0; i < fields.size(); ++i)
    if (!firstField_.contains(fields[i].first))
      firstField_.insert(fields[i].first, static_cast<qsizetype>(i));
  indexedFields_ = fields.size();
}

qsizetype FormRequest::Find(const QString& name) const {
  if (indexedFields_ == fields.size()) return firstField_.value(name, -1);
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].first == name) return static_cast<qsizetype>(i);
  return -1;
}

bool FormRequest::SecretWas(const QString& name, const QString& value) const {
  const QByteArray digest = SecretDigest(value);
  for (const auto& [secretName, kept] : secretDigests)
    if (secretName == name) return kept == digest;
  return false;
}

bool IsSecretField(const QString& name) {
  return name.compare("pw", Qt::CaseInsensitive) == 0 ||
         name.compare("password", Qt::CaseInsensitive) == 0;
}

QByteArray SecretDigest(const QString& value) {
  static const std::array<unsigned char, crypto_generichash_KEYBYTES> key = [] {
    std::array<unsigned char, crypto_generichash_KEYBYTES> fresh{};
    if (sodium_init() >= 0) randombytes_buf(fresh.data(), fresh.size());
    return fresh;
  }();
  const QByteArray bytes = value.toUtf8();
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(bytes.constData()),
                     static_cast<unsigned long long>(bytes.size()), key.data(), key.size());
  return QByteArray(reinterpret_cast<const char*>(digest), sizeof digest);
}

std::vector<FormField> DecodeFormFields(const QByteArray& encoded, FormEncoding encoding) {
  std::vector<FormField> fields;
  AppendFormFields(fields, encoded, encoding);
  return fields;
}

void AppendFormFields(std::vector<FormField>& fields, const QByteArray& encoded,
                      FormEncoding encoding) {
  // Read where the bytes lie, piece by piece: an upload of megabytes is not
  // copied into pieces first.
  QByteArray scratch;
  // Room for every field at once: growing step by step would copy them all
  // several times over.
  fields.reserve(fields.size() + static_cast<size_t>(encoded.count('&')) + 1);
  const char* const data = encoded.constData();
  const qsizetype size = encoded.size();
  for (qsizetype start = 0; start < size;) {
    qsizetype end = encoded.indexOf('&', start);
    if (end < 0) end = size;
    const qsizetype length = end - start;
    if (length > 0) {
      const char* piece = data + start;
      const char* eq =
          static_cast<const char*>(std::memchr(piece, '=', static_cast<size_t>(length)));
      if (!eq) {
        fields.emplace_back(percentDecode(piece, length, encoding, scratch), QString());
      } else {
        const qsizetype nameLength = eq - piece;
        fields.emplace_back(percentDecode(piece, nameLength, encoding, scratch),
                            percentDecode(eq + 1, length - nameLength - 1, encoding, scratch));
      }
    }
    start = end + 1;
  }
}

}  // namespace vm::standin
