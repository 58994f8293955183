// SPDX-FileCopyrightText: 2027 the subtypes authors
// SPDX-License-Identifier: MIT
//
// The control of the system call filter (x86-64 Linux only): a program at
// its own entry, with no C library, whose one call beside its exit is
// getpid through the 32-bit gate (int $0x80, the i386 table). Unfiltered it
// ends with status 0; under the filter that lets through only this
// processor's execve and exit_group, it must be killed by SIGSYS.
// (The build makes it there alone: elsewhere the file holds nothing.)
#if defined(__x86_64__) && defined(__linux__)

extern "C" [[noreturn]] void _start() {  // NOLINT(bugprone-reserved-identifier): the entry
  // getpid, in i386's table; the gate writes its result over it.
  long result = 20;  // NOLINT(google-runtime-int,misc-const-correctness)
  asm volatile("int $0x80" : "+a"(result) : : "memory");
  asm volatile("syscall" : : "a"(231L), "D"(0L) : "rcx", "r11", "memory");  // exit_group(0)
  __builtin_unreachable();
}
#endif
