// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// Where the Windows program starts: the image's entry point, which calls the
// main procedure once and ends the process with status 0 through
// KERNEL32.dll's ExitProcess, the one function the program imports.
//
// This replaces MinGW-w64's start-up and C runtime (crt2.o, msvcrt.dll and
// the libraries behind them), which the program would otherwise carry only
// to start and stop: it reads nothing, writes nothing and needs no heap, no
// command line, no console and no constructors. The function is imported
// through an import library that the build makes from kernel32.def, so the
// link takes nothing but the project's own objects (cmake/ReleaseLink.cmake).
// Built with the C runtime, main.cpp is the entry instead.
#include "program.hpp"

extern "C" {
// As KERNEL32.dll exports it (kernel32.def); declared here rather than by
// <windows.h>, whose import library the link does not take.
[[noreturn]] __declspec(dllimport) void __stdcall ExitProcess(unsigned int exit_code);

// The entry point the link names (-e). Windows calls it with no argument
// and would end the process with its return value; it never returns.
[[noreturn]] void __stdcall subtypes_start() noexcept {
  storevalues();
  ExitProcess(0);
}
}
