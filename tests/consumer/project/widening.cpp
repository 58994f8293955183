// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// One store into a subtype whose range includes the source's, or, with
// PLAIN_INTEGERS, the same store between plain integers: both must compile
// to the same code.
#include <cstdint>

#ifdef CONSUMER_IMPORT
import subtypes;
#else
#include <subtypes/subtype.hpp>
#endif

#ifdef PLAIN_INTEGERS
using widetype = std::int32_t;
using narrowtype = std::int32_t;
#else
using widetype = subtypes::subtype<1, 100>;
using narrowtype = subtypes::subtype<1, 10>;
#endif

extern "C" void store(widetype* to, const narrowtype* from) { *to = *from; }
