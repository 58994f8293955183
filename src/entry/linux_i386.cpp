// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// Where the 32-bit x86 Linux program starts: the kernel jumps to _start,
// which calls the main procedure once and ends the process with status 0
// through the exit_group system call.
//
// This replaces the C runtime's start-up (crt1.o and the C library behind
// it), which the program would otherwise carry only to start and stop: it
// reads nothing, writes nothing and needs no heap, no locale, no threads and
// no constructors, so all that start-up could do is fail before the first
// store (a hostile environment, say, or a tunable that asks for an
// impossible heap). The link takes nothing but the project's own objects
// (cmake/ReleaseLink.cmake), laid out by linux.ld with nothing writable
// while the program runs. Built with the C runtime (the sanitizers need
// it), main.cpp is the entry instead.
#include "landing_pad.hpp"
#include "program.hpp"

// The System V i386 ABI wants the stack 16-byte aligned at each call; the
// kernel promises only a word. The frame pointer is cleared, as the ABI
// asks of the outermost frame.
asm(R"(
  .text
  .globl _start
  .type _start, @function
_start:
)" SUBTYPES_LANDING_PAD R"(
  xorl %ebp, %ebp
  andl $-16, %esp
  call subtypes_start
  hlt
  .size _start, . - _start
)");

// Named only by the asm above, which the compiler does not read: kept
// (used) so that no optimisation drops it.
extern "C" [[noreturn, gnu::used]] void subtypes_start() noexcept {
  storevalues();
  // int $0x80 is the system call gate every i386 kernel has.
  constexpr int exit_group = 252;
  asm volatile("int $0x80" : : "a"(exit_group), "b"(0) : "memory");
  __builtin_unreachable();
}
