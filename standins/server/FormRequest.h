#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <utility>
#include <vector>

#include "platform/FormEncoding.h"

namespace vm::standin {

// One form field as it arrived: name and value decoded from their bytes in
// the code page the page reads (CP950 unless the page reads UTF-8).
using FormField = std::pair<QString, QString>;

// What one request brought: the page asked for, the raw bytes and the decoded
// fields in the order they were sent (query fields first, then body fields).
struct FormRequest {
  QString method;  // "POST" or "GET"
  QString path;    // as asked, e.g. "/p_getconn.asp"
  QString page;    // the path without its leading "/"
  QByteArray rawBody;
  QByteArray rawQuery;     // the part after "?", without it
  QByteArray contentType;  // the first Content-Type header, empty when none
  std::vector<FormField> fields;

  // Set on the copies the server keeps of what it received: the body and
  // query were cut short, and so were the fields after the first ones.
  bool cut = false;
  // Also on kept copies: a password field keeps no value, only a keyed
  // digest of it (name, digest), so a test can still ask what was sent.
  std::vector<std::pair<QString, QByteArray>> secretDigests;

  // The value of the first field of that name, or an empty text.
  QString Value(const QString& name) const;
  bool Has(const QString& name) const;
  // True when the kept digest of the secret field `name` is that of `value`.
  bool SecretWas(const QString& name, const QString& value) const;

  // Indexes the fields by name once they are all in, so that each look-up
  // costs the same however many fields a form holds (an upload brings
  // thousands). Until then, and after `fields` changed, look-ups read the
  // fields one by one.
  void IndexFields();

 private:
  // The position of the first field of that name, or -1.
  qsizetype Find(const QString& name) const;

  QHash<QString, qsizetype> firstField_;
  size_t indexedFields_ = 0;
};

// True for the names of fields that carry a password: their values are never
// kept in what the server remembers of a request.
bool IsSecretField(const QString& name);

// A digest of a secret value under a key made afresh for each run of the
// server, so that a kept digest tells nothing outside the process.
QByteArray SecretDigest(const QString& value);

// Decodes an application/x-www-form-urlencoded text: fields split at "&",
// name and value at the first "=", "+" read as a blank and "%XX" as one byte;
// the bytes of each name and value are text in `encoding`. A "%" not followed
// by two hexadecimal digits stands for itself.
std::vector<FormField> DecodeFormFields(const QByteArray& encoded,
                                        FormEncoding encoding = FormEncoding::Cp950);
// The same, adding the fields to `fields`.
void AppendFormFields(std::vector<FormField>& fields, const QByteArray& encoded,
                      FormEncoding encoding = FormEncoding::Cp950);

}  // namespace vm::standin
