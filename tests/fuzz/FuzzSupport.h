#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

// Shared pieces of the fuzz targets: a scratch folder of the process, a view
// of a folder's tree and the check that stops the run when a property fails.
namespace vm::fuzz {

// A private folder that lives as long as the fuzz process.
QString ScratchFolder();

// A folder under the scratch folder, emptied (or made) for one input.
QString FreshFolder(const QString& name);

// Every entry under `folder` as "relative/path kind" lines, sorted; links are
// listed, never followed.
QStringList TreeOf(const QString& folder);

// The input as bytes.
QByteArray InputBytes(const uint8_t* data, size_t size);

// Writes (creates or truncates) a file; its whole content.
void WriteBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadBytes(const QString& path);

// Stops the run with a message when a property does not hold; libFuzzer then
// keeps the input that broke it.
void Check(bool holds, const char* property);

}  // namespace vm::fuzz
