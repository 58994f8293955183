// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// Stores that must not compile: a constant outside the range, a value of a
// subtype whose range shares no value with the target's, or a value known
// only at run time, stored without a check; and, in a shared library, a
// constant outside the range stored through std::optional.
#ifdef THROUGH_TEMPLATE
#include <optional>
#endif
#ifdef CONSUMER_IMPORT
import subtypes;
#else
#include <subtypes/subtype.hpp>
#endif

#ifdef THROUGH_TEMPLATE
std::optional<subtypes::subtype<1, 10>> held();
std::optional<subtypes::subtype<1, 10>> held() { return 11; }
#else

int main(int argc, char**) {
  subtypes::subtype<1, 10> count = 5;
#ifdef CONSTANT_OUT_OF_RANGE
  count = 11;
#endif
#ifdef RUNTIME_VALUE
  count = argc;
#else
  static_cast<void>(argc);
#endif
#ifdef DISJOINT_STORE
  const subtypes::subtype<20, 30> far = 25;
  count = far;
#endif
  return count == 5 ? 0 : 1;
}
#endif
