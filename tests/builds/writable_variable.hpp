// SPDX-FileCopyrightText: 2027 the subtypes authors
// SPDX-License-Identifier: MIT
//
// Forced into a build of the program (-include) by build.refused.writable_*:
// a variable that asks to be written, placed by an attribute in a section
// that lands on a read-only page (WRITABLE_SECTION, .rodata.counter say),
// and a function that stores to it. Such a program would die at its first
// store: the build must refuse it.
#define SUBTYPES_SECTION_NAME(name) #name
#define SUBTYPES_SECTION(name) SUBTYPES_SECTION_NAME(name)

[[gnu::section(SUBTYPES_SECTION(WRITABLE_SECTION))]] volatile int counter;

[[gnu::used]] static void touch() { counter = 1; }
