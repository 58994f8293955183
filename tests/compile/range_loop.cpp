// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// A loop over every admitted value of a subtype, through range(), or, with
// PLAIN_INTEGERS defined, the same loop over a plain integer from the first
// bound to the last. Compiled to assembly with optimisation, both must give
// the same instructions: the range carries no check and no cost, and a loop
// that the compiler can work out (a sum) is worked out alike.
#include "program.hpp"

#include <cstdint>

extern "C" void take(std::int32_t value);

#ifdef PLAIN_INTEGERS
extern "C" void every() {
  for (std::int32_t value = numbertype::first; value <= numbertype::last; ++value) {
    take(value);
  }
}
extern "C" std::int32_t total() {
  std::int32_t sum = 0;
  for (std::int32_t value = numbertype::first; value <= numbertype::last; ++value) {
    sum += value;
  }
  return sum;
}
#else
extern "C" void every() {
  for (const numbertype value : numbertype::range()) {
    take(value);
  }
}
extern "C" std::int32_t total() {
  std::int32_t sum = 0;
  for (const numbertype value : numbertype::range()) {
    sum += value;
  }
  return sum;
}
#endif
