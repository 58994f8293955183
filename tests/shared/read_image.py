# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT

"""read(IMAGE): what the executable IMAGE says of itself in its headers, as
a dict, read by libraries made for its format (Debian's python3-pefile
and python3-pyelftools), so that the checks judge what the image holds, in
the format's own names, and never how one release of a tool prints it.

A Windows image (PE):
  format "pe", machine ("IMAGE_FILE_MACHINE_I386"), magic ("PE32" or
  "PE32+"), subsystem ("IMAGE_SUBSYSTEM_WINDOWS_CUI"), dll_characteristics
  (the names of the flags set), os_version and subsystem_version
  ("major.minor"), imports (each DLL as the image names it, with the names
  of the functions taken from it; "#N" for one taken by ordinal N) and
  symbols (the entries of its COFF symbol table: 0 once stripped).
A Linux image (ELF):
  format "elf", type ("ET_DYN"), machine ("EM_X86_64"), segments (the type
  of each program header), loaded (the flags of each PT_LOAD, as "R",
  "RX" or "RW"), stack (the flags of PT_GNU_STACK, as "RW"),
  needed (DT_NEEDED), flags and flags_1 (the flags set in DT_FLAGS and
  DT_FLAGS_1), symbols (the entries of .symtab: 0 once stripped),
  relocations (the entries of the relocation sections that are loaded) and
  initializers (the functions of .preinit_array, .init_array and .ctors),
  x86_features (what its GNU property note says the code was built for:
  "IBT", "SHSTK") and entry_code (the first bytes at its entry address, as
  loaded).
"""



def read_pe(path):
    import pefile

    image = pefile.PE(path)
    header = image.OPTIONAL_HEADER
    imports = {}
    for entry in getattr(image, "DIRECTORY_ENTRY_IMPORT", []):
        names = imports.setdefault(entry.dll.decode("ascii"), [])
        for function in entry.imports:
            names.append(function.name.decode("ascii") if function.name else f"#{function.ordinal}")
    return {
        "format": "pe",
        "machine": pefile.MACHINE_TYPE.get(image.FILE_HEADER.Machine, hex(image.FILE_HEADER.Machine)),
        "magic": {pefile.OPTIONAL_HEADER_MAGIC_PE: "PE32",
                  pefile.OPTIONAL_HEADER_MAGIC_PE_PLUS: "PE32+"}.get(header.Magic, hex(header.Magic)),
        "subsystem": pefile.SUBSYSTEM_TYPE.get(header.Subsystem, str(header.Subsystem)),
        "dll_characteristics": sorted(name for name, flag in pefile.dll_characteristics
                                      if header.DllCharacteristics & flag),
        "os_version": f"{header.MajorOperatingSystemVersion}.{header.MinorOperatingSystemVersion}",
        "subsystem_version": f"{header.MajorSubsystemVersion}.{header.MinorSubsystemVersion}",
        "imports": imports,
        "symbols": image.FILE_HEADER.NumberOfSymbols,
    }


def read_elf(stream):
    from elftools.elf.dynamic import DynamicSection
    from elftools.elf.elffile import ELFFile
    from elftools.elf.relocation import RelocationSection
    from elftools.elf import enums

    elf = ELFFile(stream)

    def letters(flags):
        return "".join(letter for letter, bit in (("R", 4), ("W", 2), ("X", 1)) if flags & bit)

    segments = [segment["p_type"] for segment in elf.iter_segments()]
    stack = ""
    loaded = []
    entry_code = b""
    for segment in elf.iter_segments():
        if segment["p_type"] == "PT_GNU_STACK":
            stack = letters(segment["p_flags"])
        elif segment["p_type"] == "PT_LOAD":
            loaded.append(letters(segment["p_flags"]))
            offset = elf["e_entry"] - segment["p_vaddr"]
            if 0 <= offset < segment["p_filesz"]:
                entry_code = segment.data()[offset:offset + 16]
    x86_features = []
    for section in elf.iter_sections():
        if section["sh_type"] != "SHT_NOTE":
            continue
        for note in section.iter_notes():
            if note["n_type"] != "NT_GNU_PROPERTY_TYPE_0":
                continue
            for prop in note["n_desc"]:
                if prop["pr_type"] == "GNU_PROPERTY_X86_FEATURE_1_AND":
                    x86_features += [name for name, bit in (("IBT", 1), ("SHSTK", 2))
                                     if prop["pr_data"] & bit]
    needed, flags, flags_1 = [], [], []
    for section in elf.iter_sections():
        if not isinstance(section, DynamicSection):
            continue
        for tag in section.iter_tags():
            kind = tag.entry.d_tag
            if kind == "DT_NEEDED":
                needed.append(tag.needed)
            elif kind == "DT_FLAGS":
                flags += [name for name, bit in enums.ENUM_DT_FLAGS.items() if tag.entry.d_val & bit]
            elif kind == "DT_FLAGS_1":
                flags_1 += [name for name, bit in enums.ENUM_DT_FLAGS_1.items()
                            if tag.entry.d_val & bit]
    # The relocations of the image as loaded, and the functions it asks to
    # be run before its entry's code: what a loader or C runtime applies and
    # calls, where there is one.
    relocations = sum(section.num_relocations() for section in elf.iter_sections()
                      if isinstance(section, RelocationSection) and section["sh_flags"] & 2)
    word = elf.elfclass // 8
    initializers = sum(section["sh_size"] // word for section in elf.iter_sections()
                       if section.name in (".preinit_array", ".init_array", ".ctors"))
    symbols = elf.get_section_by_name(".symtab")
    return {
        "format": "elf",
        "type": elf["e_type"],
        "machine": elf["e_machine"],
        "segments": segments,
        "loaded": loaded,
        "stack": stack,
        "needed": needed,
        "flags": sorted(flags),
        "flags_1": sorted(flags_1),
        "symbols": symbols.num_symbols() if symbols else 0,
        "relocations": relocations,
        "initializers": initializers,
        "x86_features": x86_features,
        "entry_code": entry_code,
    }


def read(path):
    """What the headers of the image at path say, as above."""
    with open(path, "rb") as stream:
        magic = stream.read(4)
        stream.seek(0)
        if magic == b"\x7fELF":
            return read_elf(stream)
        if magic[:2] == b"MZ":
            return read_pe(path)
    raise ValueError(f"{path}: neither an ELF nor a PE image")

