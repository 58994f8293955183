// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// Stores that must not compile: a constant outside the range, or a value of
// a subtype whose range shares no value with the target's.
#include <subtypes/subtype.hpp>

int main() {
  subtypes::subtype<1, 10> count = 5;
#ifdef CONSTANT_OUT_OF_RANGE
  count = 11;
#endif
#ifdef DISJOINT_STORE
  const subtypes::subtype<20, 30> far = 25;
  count = far;
#endif
  return count == 5 ? 0 : 1;
}
