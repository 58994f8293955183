// SPDX-FileCopyrightText: 2027 the subtypes authors
// SPDX-License-Identifier: MIT
//
// A number known only at run time kept as an optional subtype, through
// trychecked(), or, with PLAIN_INTEGERS
// defined, the same written by hand with a number outside the bounds for
// none. Compiled to assembly with optimisation, both must give the same
// instructions: the optional is the subtype's four bytes, and the check is
// trychecked()'s one compare, with no flag carried beside the value. (Each
// is stored through a pointer: a 32-bit x86 function returns a class in
// memory, where it returns an int in a register.)
#include "program.hpp"

#include <subtypes/optional.hpp>

#include <cstdint>

#ifdef PLAIN_INTEGERS
extern "C" void keep(std::int32_t raw, std::int32_t* kept) {
  *kept = raw >= numbertype::first && raw <= numbertype::last ? raw : numbertype::first - 1;
}
#else
extern "C" void keep(std::int32_t raw, subtypes::optional<numbertype>* kept) {
  *kept = numbertype::trychecked(raw);
}
#endif
