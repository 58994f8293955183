// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// SUBTYPES_LANDING_PAD: what the Linux entries' _start begins with. Built
// for indirect-branch tracking (-fcf-protection, which defines __CET__ with
// bit 0 set), every place that is jumped to must begin with the instruction
// that marks it as one, endbr64 or endbr32 for the processor, and the entry
// is such a place: the kernel jumps to it. Otherwise nothing. (A macro,
// since the instruction joins the asm's text, which only string literals
// can.)
#ifndef LANDING_PAD_HPP
#define LANDING_PAD_HPP

// NOLINTBEGIN(cppcoreguidelines-macro-usage)
#if !defined(__CET__) || (__CET__ & 1) == 0
#define SUBTYPES_LANDING_PAD ""
#elif defined(__x86_64__)
#define SUBTYPES_LANDING_PAD "endbr64\n"
#elif defined(__i386__)
#define SUBTYPES_LANDING_PAD "endbr32\n"
#else
#error "indirect-branch tracking is known on x86-64 and 32-bit x86 only"
#endif
// NOLINTEND(cppcoreguidelines-macro-usage)

#endif
