/* SPDX-FileCopyrightText: 2026 the subtypes authors
 * SPDX-License-Identifier: MIT
 */
/* The benchmark's Windows baseline: the least a C program built by the same
   toolchain does. */
int main(void) { return 0; }
