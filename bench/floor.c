/* SPDX-FileCopyrightText: 2026 the subtypes authors
 * SPDX-License-Identifier: MIT
 */
/* The benchmark's floor: no C runtime at all, only the exit system call. */
/* _start is the name the linker gives the entry point, which it must see. */
/* NOLINTNEXTLINE(misc-use-internal-linkage) */
void _start(void) { /* NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp) */
  __asm__ volatile(
      "mov $60, %eax\n\t"  /* exit */
      "xor %edi, %edi\n\t" /* status 0 */
      "syscall");
}
