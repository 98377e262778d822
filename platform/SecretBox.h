#pragma once
#include <QString>
#include <optional>

namespace vm {

// Per-user protection of secrets kept in the learner's files (the account
// password). A value is sealed with a random key that lives only in the
// user's config folder (file mode 0600), so a copied settings file alone does
// not give the password away. Protected values begin with a marker; any other
// stored value is an older plain one and is read as it stands.

// True when the stored value carries the protection marker.
bool IsProtectedSecret(const QString& stored);

// Seals a secret for storage. An empty secret stays empty. Empty optional
// when the key cannot be made or read: the caller must then store nothing.
std::optional<QString> ProtectSecret(const QString& plain);

// Opens a stored value: a protected value gives its secret, a plain (older)
// value is returned unchanged. Empty optional when a protected value cannot
// be opened (another user's key, a damaged value).
std::optional<QString> UnprotectSecret(const QString& stored);

}  // namespace vm
