// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// VANTEL_ASAN is defined in a build with AddressSanitizer (GCC's and
// clang's ways of saying so), for the tests its shadow memory or its
// reserved address space rules out.
#if defined(__SANITIZE_ADDRESS__)
#define VANTEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTEL_ASAN 1
#endif
#endif
