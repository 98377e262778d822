#pragma once
#include <QString>

namespace vm::standin {

// Passwords are kept only as libsodium password hashes (Argon2id strings).
// An empty text when hashing failed (out of memory).
QString HashPassword(const QString& password);
bool PasswordMatches(const QString& hash, const QString& password);

}  // namespace vm::standin
