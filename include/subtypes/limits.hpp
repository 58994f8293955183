// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// std::numeric_limits for subtypes::subtype, which <subtypes/subtype.hpp>
// itself declares beside the type, so that no unit that knows a subtype
// can ask std::numeric_limits of it and get the standard's primary
// template. This header stays for the programs that include it, and
// includes just that.
// (SUBTYPES_STANDARD_HEADERS_ONLY and SUBTYPES_OWN_DECLARATIONS_ONLY: as in
// <subtypes/subtype.hpp>.)
#ifndef SUBTYPES_LIMITS_HPP

#ifndef SUBTYPES_OWN_DECLARATIONS_ONLY
#include <subtypes/subtype.hpp>  // IWYU pragma: export
#endif

#ifndef SUBTYPES_STANDARD_HEADERS_ONLY
#define SUBTYPES_LIMITS_HPP
#endif
#endif
