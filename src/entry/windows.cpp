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

// The entry point the link names (-e). The loader calls it as a stdcall
// function of one argument, the address of the process environment block,
// which the program has no use for; were it to return, the process would
// end with its result as status, but it never returns. 32-bit Windows
// promises the stack only 4-byte aligned here (the loader leaves it 4 mod
// 16), and GCC assumes 16: nothing below keeps data on the stack that
// needs more than a word, and a change that does (SSE data, say) needs
// __attribute__((force_align_arg_pointer)) on this function.
[[noreturn]] void __stdcall subtypes_start(void* /*process_environment*/) noexcept {
  storevalues();
  ExitProcess(0);
}
}
