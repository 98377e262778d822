#pragma once

namespace vm {

// The code page of the text in an application/x-www-form-urlencoded form:
// the server page that reads the form decides it. Most pages read CP950
// (Big5); the pages that keep the learner's own texts (the records' upload,
// the engine pages' upload) read UTF-8, so that characters Big5 cannot hold
// arrive as they were typed.
enum class FormEncoding { Cp950, Utf8 };

}  // namespace vm
