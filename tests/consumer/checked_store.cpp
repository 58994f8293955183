// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// Stores its one argument, checked, into a subtype of 1 .. 10.
#include <subtypes/subtype.hpp>

#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) {
    return 2;
  }
  const subtypes::subtype<1, 10> count = subtypes::subtype<1, 10>::checked(std::atoi(argv[1]));
  return count == 0 ? 1 : 0;
}
