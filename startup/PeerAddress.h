#pragma once
#include <QString>

namespace vm {

// Addresses that a server reply names are trusted only in the forms below;
// a URL (the web engine's root, the news page) only when IsHttpUrl holds.

// A server host as the campus server names it: letters, digits, "." and "-"
// (dot-separated labels), an optional ":port" and an optional path made of
// letters, digits, ".", "-", "_" and "/". Nothing else.
bool IsWellFormedHost(const QString& host);

}  // namespace vm
