// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// The program's two subtypes of the 32-bit signed integer and its main
// procedure.
#ifndef PROGRAM_HPP
#define PROGRAM_HPP

#include <subtypes/subtype.hpp>

#include <cstdint>
#include <string_view>

using indextype = subtypes::subtype<1, 10>;
using numbertype = subtypes::subtype<1, 100>;

// What the main procedure shows of its run: each store, as the name of the
// variable stored to and the value it then holds. The program runs it
// unobserved, and the calls compile to nothing; the tests run it in a
// constant expression with an observer that records every store, in order.
struct unobserved {
  constexpr void operator()(std::string_view /*variable*/, std::int32_t /*value*/) const noexcept {}
};

// Stores 5, then 7, in a variable of each subtype. `number` always takes the
// value `count` holds at that moment, so each pair of stores passes a value
// from one subtype to the other by plain assignment. `indextype` lies inside
// `numbertype`, so those stores need no check; the constants are checked at
// compile time. The variables are written and never read but by `observe`.
template <typename Observer = unobserved>
constexpr void storevalues(Observer observe = {}) {
  indextype count;
  numbertype number;

  count = 5;
  observe("count", count);
  number = count;
  observe("number", number);
  count = 7;
  observe("count", count);
  number = count;
  observe("number", number);
}

// Running the main procedure in a constant expression proves that none of its
// stores crosses a bound: such a store would not compile.
static_assert((storevalues(), true));

#endif
