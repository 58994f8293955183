// SPDX-FileCopyrightText: 2027 the subtypes authors
// SPDX-License-Identifier: MIT
//
// A loop over range() that writes every element of an array indexed by the
// subtype, or, with PLAIN_INTEGERS defined, the same loop writing a plain C
// array, indexed from the first bound. Compiled to assembly with
// optimisation, both must give the same instructions: the array's indexing
// needs no check, and has none. (That the loop over range() is the loop
// over a plain integer, range_loop.cpp shows; the values stored are plain
// integers' sums, since a subtype's own arithmetic is checked, and
// bounded_arithmetic.cpp shows when it needs no check.)
#include "program.hpp"

#include <cstdint>

#ifdef PLAIN_INTEGERS
// NOLINTNEXTLINE(cppcoreguidelines-avoid-c-arrays,hicpp-avoid-c-arrays,modernize-avoid-c-arrays)
extern "C" void shifted(std::int32_t (&into)[numbertype::last - numbertype::first + 1],
                        std::int32_t by) {
  for (const numbertype index : numbertype::range()) {
    // The offset from the first bound, in unsigned 32 bits, where no
    // difference of two values of the base type overflows.
    const std::uint32_t offset =
        static_cast<std::uint32_t>(std::int32_t{index}) - std::uint32_t{numbertype::first};
    into[offset] = std::int32_t{index} + by;
  }
}
#else
#include <subtypes/array.hpp>

extern "C" void shifted(subtypes::array<std::int32_t, numbertype>& into, std::int32_t by) {
  for (const numbertype index : numbertype::range()) {
    into[index] = std::int32_t{index} + by;
  }
}
#endif
