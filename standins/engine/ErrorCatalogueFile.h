#pragma once
#include <QString>

namespace vm::engine {

// Writes the error catalogue err4list.mdb afresh at `path`: the tables of
// `schemaSql`, filled with every category and code of the engines.
bool WriteErrorCatalogueFile(const QString& path, const QString& schemaSql);

}  // namespace vm::engine
