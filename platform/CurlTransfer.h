#pragma once
#include <curl/curl.h>

#include <QString>

namespace vm {

// The libcurl set-up every transfer of the program shares (requests and
// downloads alike), so that one rule holds for all of them.

// A fresh easy handle (nullptr when libcurl has none); libcurl is initialised
// first, once per program.
CURL* NewCurlHandle();

// Sets on a fresh handle: the address; http and https only, for redirects too
// (followed, at most 5); https certificates and host names verified; no
// signals; the loopback server never reached through a proxy (the user's own
// no_proxy list is kept); the connection limit and the limit of the whole
// transfer (0: none); `errorText` (CURL_ERROR_SIZE bytes) for libcurl's
// message of a failure.
void SetUpCurlTransfer(CURL* curl, const QString& url, int connectMs, int totalMs, char* errorText);

}  // namespace vm
