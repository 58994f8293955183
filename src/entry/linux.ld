/* SPDX-FileCopyrightText: 2026 the subtypes authors
 * SPDX-License-Identifier: MIT
 *
 * The layout of the Linux program at its own entry (cmake/ReleaseLink.cmake
 * links it with -T and --orphan-handling=error, so that every section of
 * every input is placed here or the link fails).
 *
 * Nothing of the program is writable while it runs: two load segments, one
 * read-only (the headers, the notes, the dynamic section, the constants and
 * the unwind tables) and one read and execute (the code), each on pages of its own.
 * The program is still position-independent (ET_DYN, loaded at a random
 * address) and its dynamic section still says so (DF_1_PIE), but nothing
 * reads or applies it at run time: there is no dynamic loader and no C
 * library start-up, which is what would have applied RELRO to a writable
 * segment. With no writable segment there is nothing for RELRO to protect,
 * and a process whose data limit is zero still starts.
 *
 * What would need a writable page, or something to prepare it before the
 * entry, is collected into sections that must stay empty, and the link
 * fails, saying why, should anything land in them.
 */
PHDRS
{
  readonly PT_LOAD FILEHDR PHDRS FLAGS(4);  /* R */
  code PT_LOAD FLAGS(5);                    /* R E */
  dynamic PT_DYNAMIC FLAGS(4);
  properties PT_NOTE FLAGS(4);
  notes PT_NOTE FLAGS(4);
  frames PT_GNU_EH_FRAME FLAGS(4);
  stack PT_GNU_STACK FLAGS(6);              /* R W, never E */
}

SECTIONS
{
  . = SIZEOF_HEADERS;
  /* The notes, in two segments, since a reader takes each segment's notes
   * at its alignment: the properties (8 bytes on x86-64, as -fcf-protection
   * makes them) and the build ID (4). A program built without those
   * properties has an empty first segment, which no reader minds. */
  .note.gnu.property : { *(.note.gnu.property) } :readonly :properties
  .note.gnu.build-id : { *(.note.gnu.build-id) } :readonly :notes
  .hash : { *(.hash) } :readonly
  .gnu.hash : { *(.gnu.hash) }
  .dynsym : { *(.dynsym) }
  .dynstr : { *(.dynstr) }
  .dynamic : { *(.dynamic) } :readonly :dynamic
  .rodata : { *(.rodata .rodata.*) } :readonly
  .eh_frame_hdr : { *(.eh_frame_hdr) } :readonly :frames
  .eh_frame : { KEEP(*(.eh_frame)) } :readonly
  .sframe : { *(.sframe) }
  /* The three reserved entries of the table of procedure addresses, which
   * binutils 2.47 (Debian testing) makes for such a program even though nothing calls
   * through it (.calls below stays empty): with no loader, nothing reads or
   * writes them, so they lie on a read-only page, and they may be no more
   * than those three. */
  .got.plt : { *(.got.plt) }

  /* Must stay empty: see the assertions below. */
  .relocations : { *(.rela.* .rel.*) }
  .calls : { *(.plt .plt.* .iplt) }
  .writable : {
    *(.data .data.* .dynbss .bss .bss.* COMMON .tdata .tdata.* .tbss .tbss.* .got .got.*)
    *(.preinit_array* .init_array* .fini_array* .ctors* .dtors*)
  }

  . = ALIGN(CONSTANT(MAXPAGESIZE));
  .text : { *(.text .text.*) } :code

  /* Not loaded. */
  .debug_aranges 0 : { *(.debug_aranges) }
  .debug_pubnames 0 : { *(.debug_pubnames) }
  .debug_info 0 : { *(.debug_info) }
  .debug_abbrev 0 : { *(.debug_abbrev) }
  .debug_line 0 : { *(.debug_line) }
  .debug_frame 0 : { *(.debug_frame) }
  .debug_str 0 : { *(.debug_str) }
  .debug_loc 0 : { *(.debug_loc) }
  .debug_macinfo 0 : { *(.debug_macinfo) }
  .debug_pubtypes 0 : { *(.debug_pubtypes) }
  .debug_ranges 0 : { *(.debug_ranges) }
  .debug_addr 0 : { *(.debug_addr) }
  .debug_line_str 0 : { *(.debug_line_str) }
  .debug_loclists 0 : { *(.debug_loclists) }
  .debug_macro 0 : { *(.debug_macro) }
  .debug_names 0 : { *(.debug_names) }
  .debug_rnglists 0 : { *(.debug_rnglists) }
  .debug_str_offsets 0 : { *(.debug_str_offsets) }
  /* The compilers' names (.comment) say nothing the program needs. */
  /DISCARD/ : { *(.note.GNU-stack) *(.gnu.version*) *(.interp) *(.comment) }
}

ASSERT(SIZEOF(.writable) == 0, "the program may hold no writable data, no initializer and no table of addresses: nothing of it is writable once loaded, and nothing runs before its entry")
ASSERT(SIZEOF(.relocations) == 0, "the program may have no relocation: nothing applies one")
ASSERT(SIZEOF(.calls) == 0, "the program may call nothing through a table of addresses")
ASSERT(SIZEOF(.got.plt) <= 24, "the program's table of procedure addresses may hold only its three reserved entries: nothing calls through it")
