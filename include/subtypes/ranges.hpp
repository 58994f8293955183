// SPDX-FileCopyrightText: 2027 the subtypes authors
// SPDX-License-Identifier: MIT
//
// A subtype's range() as a view of the standard's ranges: include
// <subtypes/ranges.hpp> (which includes <subtypes/subtype.hpp> and
// <ranges>), and subtype::range() is a std::ranges::view and a borrowed
// range, as std::views::iota is: it composes with the standard's views
// (`indextype::range() | std::views::reverse`), and an algorithm that
// returns an iterator into it returns one that stays valid
// (`*std::ranges::find(indextype::range(), indextype{7})`). A header of its
// own for what <ranges> costs a program that does not need it.
#ifndef SUBTYPES_RANGES_HPP

#ifndef SUBTYPES_OWN_DECLARATIONS_ONLY
// The subtype includes this header in turn where the standard's comes first.
#include <subtypes/subtype.hpp>  // NOLINT(misc-header-include-cycle)

#include <cstdint>
#include <ranges>
#endif

#ifndef SUBTYPES_STANDARD_HEADERS_ONLY
#define SUBTYPES_RANGES_HPP

// Its values are made as they are read, from bounds that are part of its
// type: it owns nothing, and is copied in constant time.
// (The standard invites these specializations.)
// NOLINTBEGIN(cert-dcl58-cpp,bugprone-std-namespace-modification)
namespace std::ranges {
template <std::int32_t First, std::int32_t Last>
inline constexpr bool enable_view<subtypes::detail::values_of<First, Last>> = true;
template <std::int32_t First, std::int32_t Last>
inline constexpr bool enable_borrowed_range<subtypes::detail::values_of<First, Last>> = true;
}  // namespace std::ranges
// NOLINTEND(cert-dcl58-cpp,bugprone-std-namespace-modification)

#endif
#endif
