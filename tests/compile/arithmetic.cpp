// SPDX-FileCopyrightText: 2027 the subtypes authors
// SPDX-License-Identifier: MIT
//
// Arithmetic whose operands' bounds prove that it always has a result, on
// the program's subtypes, or, with PLAIN_INTEGERS defined, the same
// arithmetic on plain integers. Compiled to assembly with optimisation,
// both must give the same instructions: where nothing can overflow, nor
// divide by zero, there is no test.
#include "program.hpp"

#include <cstdint>

#ifdef PLAIN_INTEGERS
using index = std::int32_t;
using number = std::int32_t;
#else
using index = indextype;
using number = numbertype;
#endif

// (A sum or a product of one value with itself, since the two variants may
// name the registers of a commutative operation's operands in either order.)
extern "C" std::int32_t sum(index count) { return count + count; }
extern "C" std::int32_t difference(index left, number right) { return left - right; }
extern "C" std::int32_t product(number value) { return value * value; }
extern "C" std::int32_t quotient(number left, index right) { return left / right; }
extern "C" std::int32_t modulo(number left, index right) { return left % right; }
extern "C" std::int32_t negated(number value) { return -value; }
