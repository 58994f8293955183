// SPDX-FileCopyrightText: 2027 the subtypes authors
// SPDX-License-Identifier: MIT
//
// Code of a program's own that uses no subtype, in a target that links the
// subtype's library: a consteval check called from a constexpr template,
// which C++20 makes an immediate function in turn (immediate escalation,
// as GCC 14 and later implement it). Linking the library must leave the
// language alone, so this compiles wherever the compiler takes it on its
// own (ALONE: without the library, as the build first tries it), and gives
// its right result.
#ifndef ALONE
#include <subtypes/subtype.hpp>  // IWYU pragma: keep ; linked and included, and not used
#endif

consteval int checked_port(int port) {
  return 0 < port && port < 65536 ? port : throw "a port is 1 .. 65535";
}

template <typename T>
constexpr int port_of(T port) {
  return checked_port(port);
}

int main() { return port_of(8080) == 8080 ? 0 : 1; }
