// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// The control for the oldest-Windows check: a program that imports one
// function Windows XP's KERNEL32.dll lacks and one its msvcrt.dll lacks. It is
// built, never run; the check must name exactly these two.
#include <windows.h>

#include <cstdlib>  // NOLINT(misc-include-cleaner): _atoi_l, which MinGW-w64 declares elsewhere

int main() {
  const ULONGLONG ticks = ::GetTickCount64();                     // Windows Vista and later
  return static_cast<int>(ticks & 1U) + ::_atoi_l("0", nullptr);  // msvcr80 and later
}
