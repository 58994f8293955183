// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// Stores its one argument, checked, into a subtype of 1 .. 10. With
// CONSUMER_IMPORT it includes every header and then imports the module
// too, as a program may: the two give the same entities (GCC 16 refuses a
// header after the import, so this is the order README gives).
#include <cstdlib>

#include <subtypes/array.hpp>   // IWYU pragma: keep
#include <subtypes/format.hpp>  // IWYU pragma: keep
#include <subtypes/limits.hpp>  // IWYU pragma: keep
#include <subtypes/ranges.hpp>  // IWYU pragma: keep
#include <subtypes/subtype.hpp>
#ifdef CONSUMER_IMPORT
import subtypes;
#endif

int main(int argc, char** argv) {
  if (argc != 2) {
    return 2;
  }
  const subtypes::subtype<1, 10> count = subtypes::subtype<1, 10>::checked(std::atoi(argv[1]));
  return count == 0 ? 1 : 0;
}
