// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// std::numeric_limits for subtypes::subtype, for generic code that asks it
// for a type's bounds: min() and lowest() are the first bound, max() the
// last, is_signed says whether the first bound is negative, and the rest is
// the base type's, std::int32_t's (is_specialized, is_bounded, is_integer
// and is_exact true, is_modulo false, digits 31, digits10 9). What a bounded
// integer has no value for, epsilon(), round_error(), infinity(), the NaNs
// and denorm_min(), gives T(), as for every integer type: for a subtype that
// is its first bound, never a value outside the bounds. Include it as
// <subtypes/limits.hpp>; without it, std::numeric_limits<subtype> is the
// standard's primary template, which knows no bounds. It is a header of its
// own because <limits> costs a translation unit a tenth of what the subtype
// itself does.
// (SUBTYPES_STANDARD_HEADERS_ONLY and SUBTYPES_OWN_DECLARATIONS_ONLY: as in
// <subtypes/subtype.hpp>.)
#ifndef SUBTYPES_LIMITS_HPP

#ifndef SUBTYPES_OWN_DECLARATIONS_ONLY
#include <subtypes/subtype.hpp>

#include <cstdint>
#include <limits>
#endif

#ifndef SUBTYPES_STANDARD_HEADERS_ONLY
#define SUBTYPES_LIMITS_HPP

// (The standard invites specializations of std::numeric_limits.)
// NOLINTBEGIN(cert-dcl58-cpp)
#ifdef _LIBCPP_VERSION
#define SUBTYPES_LIMITS_KEY class  // the class key of the library's own template
#else
#define SUBTYPES_LIMITS_KEY struct
#endif
template <std::int32_t First, std::int32_t Last>
SUBTYPES_LIMITS_KEY std::numeric_limits<subtypes::subtype<First, Last>>
    : public std::numeric_limits<std::int32_t> {
  using type = subtypes::subtype<First, Last>;

 public:
  static constexpr bool is_signed = First < 0;

  [[nodiscard]] static constexpr type min() noexcept { return type::checked(First); }
  [[nodiscard]] static constexpr type lowest() noexcept { return type::checked(First); }
  [[nodiscard]] static constexpr type max() noexcept { return type::checked(Last); }
  [[nodiscard]] static constexpr type epsilon() noexcept { return type(); }
  [[nodiscard]] static constexpr type round_error() noexcept { return type(); }
  [[nodiscard]] static constexpr type infinity() noexcept { return type(); }
  [[nodiscard]] static constexpr type quiet_NaN() noexcept { return type(); }
  [[nodiscard]] static constexpr type signaling_NaN() noexcept { return type(); }
  [[nodiscard]] static constexpr type denorm_min() noexcept { return type(); }
};
#undef SUBTYPES_LIMITS_KEY
// NOLINTEND(cert-dcl58-cpp)

#endif
#endif
