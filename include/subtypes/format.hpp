// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// std::format and std::print for subtypes::subtype: a subtype is formatted as
// its value, with every format specification of an integer ("{}", "{:+}",
// "{:#x}", "{:>6}", "{:c}"...), and a subtypes::optional as its value, or
// "none". Include it as <subtypes/format.hpp>
// wherever the standard library has a working <format>: where it says so
// (__cpp_lib_format), and in libc++ 17 and 18, whose <format> works but
// which set that macro only from LLVM 19 on. There it defines
// SUBTYPES_FORMAT to 1, and includes <format>; elsewhere it adds nothing.
// It is a header of its own because <format> costs a translation unit far
// more than the subtype itself.
// (SUBTYPES_STANDARD_HEADERS_ONLY and SUBTYPES_OWN_DECLARATIONS_ONLY: as in
// <subtypes/subtype.hpp>.)
#ifndef SUBTYPES_FORMAT_HPP

#ifndef SUBTYPES_OWN_DECLARATIONS_ONLY
// The subtype includes this header in turn where the standard's comes first.
#include <subtypes/subtype.hpp>  // NOLINT(misc-header-include-cycle)

#include <cstdint>
#include <version>
#endif

#if defined(__cpp_lib_format) || (defined(_LIBCPP_VERSION) && _LIBCPP_VERSION >= 170000)
#ifndef SUBTYPES_OWN_DECLARATIONS_ONLY
#include <format>
#endif
#ifndef SUBTYPES_STANDARD_HEADERS_ONLY
#define SUBTYPES_FORMAT 1  // NOLINT(cppcoreguidelines-macro-usage): for #ifdef

// (The standard invites specializations of std::formatter.)
// NOLINTBEGIN(cert-dcl58-cpp,bugprone-std-namespace-modification)
template <std::int32_t First, std::int32_t Last, typename CharT>
struct std::formatter<subtypes::subtype<First, Last>, CharT> : std::formatter<std::int32_t, CharT> {
  template <typename FormatContext>
  auto format(subtypes::subtype<First, Last> value, FormatContext& context) const {
    return std::formatter<std::int32_t, CharT>::format(static_cast<std::int32_t>(value), context);
  }
};
// A subtypes::optional (<subtypes/optional.hpp>) as its value, with the same
// specifications, and an empty one as "none".
template <typename S, typename CharT>
struct std::formatter<subtypes::optional<S>, CharT> : std::formatter<S, CharT> {
  template <typename FormatContext>
  auto format(const subtypes::optional<S>& value, FormatContext& context) const {
    if (value) {
      return std::formatter<S, CharT>::format(*value, context);
    }
    auto out = context.out();
    for (const char letter : {'n', 'o', 'n', 'e'}) {
      *out++ = static_cast<CharT>(letter);
    }
    return out;
  }
};
// NOLINTEND(cert-dcl58-cpp,bugprone-std-namespace-modification)
#endif
#endif

#ifndef SUBTYPES_STANDARD_HEADERS_ONLY
#define SUBTYPES_FORMAT_HPP
#endif
#endif
