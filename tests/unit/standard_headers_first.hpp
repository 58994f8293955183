// SPDX-FileCopyrightText: 2027 the subtypes authors
// SPDX-License-Identifier: MIT
//
// What standard_headers_first.cpp, a unit with the standard's headers first
// and the library's subtype.hpp alone, answers.
#ifndef STANDARD_HEADERS_FIRST_HPP
#define STANDARD_HEADERS_FIRST_HPP

#include "program.hpp"

#include <cstdint>
#include <string>

std::int32_t greatest_numbertype_here();
bool range_is_a_view_here();
std::string formatted_here(indextype value);  // empty without <format>

#endif
