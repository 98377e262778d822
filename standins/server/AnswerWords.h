#pragma once

namespace vm::standin {

// The answer words of the server pages. Success begins "OK"; refusals begin "ERR".
inline constexpr char kOk[] = "OK_";
inline constexpr char kOnline[] = "ONLINE";
inline constexpr char kOffline[] = "OFFLINE";
inline constexpr char kErrKey[] = "ERR_KEY";  // the client key is missing or wrong
inline constexpr char kErrNotFound[] = "ERR_NOTFOUND";
inline constexpr char kErrWrongPassword[] = "ERR_WRONG_PASSWORD";
inline constexpr char kErrParam[] = "ERR_PARAM";    // a field is missing or not allowed
inline constexpr char kErrServer[] = "ERR_SERVER";  // the server could not do it (storage failed)

}  // namespace vm::standin
