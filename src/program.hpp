// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// The program's two subtypes of the 32-bit signed integer and its main
// procedure.
#ifndef PROGRAM_HPP
#define PROGRAM_HPP

#include <subtypes/subtype.hpp>

using indextype = subtypes::subtype<1, 10>;
using numbertype = subtypes::subtype<1, 100>;

// Stores 5, then 7, in a variable of each subtype. `number` always takes the
// value `count` holds at that moment, so each pair of stores passes a value
// from one subtype to the other by plain assignment. `indextype` lies inside
// `numbertype`, so those stores need no check; the constants are checked at
// compile time. The variables are written and never read.
constexpr void storevalues() {
  indextype count;
  numbertype number;

  count = 5;
  number = count;
  count = 7;
  // cppcheck-suppress [redundantAssignment, unreadVariable] ; written, never read
  number = count;
}

// Running the main procedure in a constant expression proves that none of its
// stores crosses a bound: such a store would not compile.
static_assert((storevalues(), true));

#endif
