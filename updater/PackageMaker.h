#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vm {

// Makes a signed update package of a folder: every file, folder and symbolic
// link under it (links kept as links, other kinds left out), except the
// top-level names in `excluded`, plus the package manifest listing what the
// package installs. The package is written next to `output` and renamed into
// place once signed, with `version` in its signed version block. `error`
// says why it failed.
bool MakeFolderPackage(const QString& folder, const QStringList& excluded,
                       const QString& productPrefix, const QString& version,
                       const QByteArray& secretKey, const QString& output,
                       QString* error = nullptr);

// Makes a signed package of an archive that already exists (the engine
// archive): a copy of it with the signature trailer.
bool MakeArchivePackage(const QString& archive, const QString& productPrefix,
                        const QString& version, const QByteArray& secretKey, const QString& output,
                        QString* error = nullptr);

}  // namespace vm
