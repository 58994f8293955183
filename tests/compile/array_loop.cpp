// SPDX-FileCopyrightText: 2027 the subtypes authors
// SPDX-License-Identifier: MIT
//
// A loop over range() that writes every element of an array indexed by the
// subtype, or, with PLAIN_INTEGERS defined, the same loop writing a plain C
// array, indexed from the first bound. Compiled to assembly with
// optimisation, both must give the same instructions: the array's indexing
// needs no check, and has none. (That the loop over range() is the loop
// over a plain integer, range_loop.cpp shows.)
#include "program.hpp"

#include <cstdint>

#ifdef PLAIN_INTEGERS
// NOLINTNEXTLINE(cppcoreguidelines-avoid-c-arrays,hicpp-avoid-c-arrays,modernize-avoid-c-arrays)
extern "C" void scaled(std::int32_t (&into)[numbertype::last - numbertype::first + 1],
                       std::int32_t scale) {
  for (const numbertype index : numbertype::range()) {
    into[index - numbertype::first] = index * scale;
  }
}
#else
#include <subtypes/array.hpp>

extern "C" void scaled(subtypes::array<std::int32_t, numbertype>& into, std::int32_t scale) {
  for (const numbertype index : numbertype::range()) {
    into[index] = index * scale;
  }
}
#endif
