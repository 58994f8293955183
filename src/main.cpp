// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// The program's entry when it is built with the C runtime, as the
// sanitizers need (cmake/ReleaseLink.cmake); the program as it ships starts
// at its own entry instead (entry/).
#include "program.hpp"

// Arguments and the environment are accepted and not used; nothing is read or
// written, and the run always ends with status 0.
int main(int /*argc*/, char* /*argv*/[]) {
  storevalues();
  return 0;
}
