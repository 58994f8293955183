// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT

#include "program.hpp"

// Running the main procedure in a constant expression proves that none of its
// stores crosses a bound: such a store would not compile.
static_assert((storevalues(), true));

// Arguments and the environment are accepted and not used; nothing is read or
// written, and the run always ends with status 0.
int main(int /*argc*/, char* /*argv*/[]) {
  storevalues();
  return 0;
}
