// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// One store from a variable of a subtype into a variable of a subtype whose
// range includes it, or, with PLAIN_INTEGERS defined, the same store between
// two plain integers. Compiled to assembly with optimisation, both must give
// the same instructions: the widening store carries no check.
#include "program.hpp"

#include <cstdint>

#ifdef PLAIN_INTEGERS
using widetype = std::int32_t;
using narrowtype = std::int32_t;
#else
using widetype = numbertype;
using narrowtype = indextype;
#endif

extern "C" void store(widetype* to, const narrowtype* from) { *to = *from; }
