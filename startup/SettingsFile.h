#pragma once
#include <QString>

namespace vm {

// Reads or writes one key of a key=value text file (setup.set, registry.set,
// debug.ini): system code page, one "key=value" per line, CR LF line ends.
//  - mode "R": the value of the first line whose key equals `key` exactly, or
//    an empty text when the file or the key is missing;
//  - mode "W": sets the value of that first line (or appends "key=value"),
//    rewrites the whole file and answers an empty text;
//  - any other mode: does nothing and answers an empty text.
// The key `userPW` of setup.set is kept protected on disk; callers give and
// get the plain password.
QString ReadWriteSetFile(const QString& filePath, const QString& mode, const QString& key,
                         const QString& value = QString());

// Mode "W" of ReadWriteSetFile for a caller that must know the outcome:
// false when the file could not be written (a full disk, no rights).
bool WriteSetFileKey(const QString& filePath, const QString& key, const QString& value);

}  // namespace vm
