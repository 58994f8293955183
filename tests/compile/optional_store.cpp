// SPDX-FileCopyrightText: 2027 the subtypes authors
// SPDX-License-Identifier: MIT
//
// A number known only at run time kept as an optional subtype, through
// trychecked(), or, with PLAIN_INTEGERS
// defined, the same written by hand with a number outside the bounds for
// none. Compiled to assembly with optimisation, both must give the same
// instructions: the optional is the subtype's four bytes, and the check is
// trychecked()'s one compare, with no flag carried beside the value.
#include "program.hpp"

#include <subtypes/optional.hpp>

#include <cstdint>

#ifdef PLAIN_INTEGERS
extern "C" std::int32_t kept(std::int32_t raw) {
  return raw >= numbertype::first && raw <= numbertype::last ? raw : numbertype::first - 1;
}
#else
extern "C" subtypes::optional<numbertype> kept(std::int32_t raw) {
  return numbertype::trychecked(raw);
}
#endif
