// SPDX-FileCopyrightText: 2027 the subtypes authors
// SPDX-License-Identifier: MIT
//
// A second unit of the subtype's tests, which includes the standard's
// <ranges> and <format> before <subtypes/subtype.hpp>, and none of the
// library's other headers: it must ask the standard's templates what the
// units that include those headers ask, and get the same answers
// (subtype_test.cpp compares them).
#include <ranges>
#if __has_include(<format>)
#include <format>
#endif

#include <subtypes/subtype.hpp>

#include "program.hpp"
#include "standard_headers_first.hpp"

#include <cstdint>
#include <limits>
#include <string>

static_assert(std::ranges::view<indextype::values> &&
              std::ranges::borrowed_range<indextype::values>);

std::int32_t greatest_numbertype_here() { return std::numeric_limits<numbertype>::max(); }

bool range_is_a_view_here() { return std::ranges::view<indextype::values>; }

std::string formatted_here([[maybe_unused]] indextype value) {
#ifdef SUBTYPES_FORMAT
  return std::format("{:>3}", value);
#else
  return "";
#endif
}
