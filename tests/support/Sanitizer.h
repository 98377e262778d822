#pragma once

namespace vm::test {

// Whether this test program runs under AddressSanitizer (the checking
// build). There freed memory is held in quarantine and counted into a
// process's peak, and everything runs several times slower, so bounds on
// memory and on waits under load are asserted in the ordinary build only.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VM_TEST_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(VM_TEST_UNDER_ASAN)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

}  // namespace vm::test
